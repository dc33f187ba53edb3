#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace Platform {

// Requests from the program's desktop search provider to the running reader,
// on the session bus (dbus/search.xml.in, at the path in
// dbus/contract.h): show a result, or open the find box with the words typed.
// Without a session bus nothing arrives.
class SearchRequests
{
public:
    struct Handlers
    {
        // page: a TReaderPage value; start and length: the match in its full text.
        std::function<void(int page, int start, int length)> showMatch;
        std::function<void(const QString &text)> showFindBox;
    };

    // Offers the object on the bus. Call before the reader's name is taken,
    // so that a request that started the program finds the object.
    SearchRequests();
    ~SearchRequests();
    SearchRequests(const SearchRequests &) = delete;
    SearchRequests &operator=(const SearchRequests &) = delete;

    void setHandlers(Handlers handlers);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace Platform
