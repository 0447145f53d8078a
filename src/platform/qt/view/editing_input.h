#pragma once

#include <QEvent>

namespace tandrel {

// Input that may edit a text box or act on what it holds.
inline bool isEditingInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Drop:
    case QEvent::ContextMenu: return true;
    default: return false;
    }
}

} // namespace tandrel
