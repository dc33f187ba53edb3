#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace Platform {

// One running program per desktop session. The first start claims a name on
// the session bus, the application id; a later start finds it taken, asks its
// holder to show its window and ends. Without a session bus every start runs on
// its own. Nothing is written anywhere.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &appId);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // Asks the running instance, if there is one, to show its window; true
    // when it answered, and this start should then end. Otherwise this
    // instance takes the name, so that later starts come to it.
    bool activateRunning();

    // What a later start's request does here.
    void setActivationHandler(std::function<void()> handler);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace Platform
