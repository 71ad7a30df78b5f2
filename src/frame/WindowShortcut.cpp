/*
 * Creates an action owned by window, named for lookup and bound to keys, and adds it to window so
 * the shortcut fires anywhere inside it.
 */
#include "frame/WindowShortcut.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace lexmint {

QAction *AddWindowShortcut(QWidget *window, const char *name, const QKeySequence &keys)
{
    auto *action = new QAction(window);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(keys);
    // WindowShortcut context lets the keys trigger while any widget of this window has focus.
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    return action;
}

} // namespace lexmint
