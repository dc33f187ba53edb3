#pragma once

#include <QString>

enum class ConfirmAnswer
{
    Yes,
    No,
    Cancel
};

// The modal confirmation box: caption "Confirm", question icon, "&Yes", "&No"
// and "Cancel" in that order, Yes the default, Esc answers Cancel; centred on
// the screen rather than on a window.
ConfirmAnswer confirmBox(const QString &text);
