#pragma once

#include "platform/searchrequests.h"

#include <QObject>

namespace Platform {

// The search requests' object on the bus. Its adaptor, which Qt's
// qdbusxml2cpp makes from dbus/search.xml.in, calls the
// member of each method's name here: a name that differs fails the build.
class SearchReceiver : public QObject
{
public:
    SearchRequests::Handlers handlers;

    void ShowMatch(int page, int start, int length);
    void ShowFindBox(const QString &text);
};

} // namespace Platform
