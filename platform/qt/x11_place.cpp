// Where a window stands, as the X server has it. A window manager that moves a window's frame
// must tell the window where that left it (a synthetic ConfigureNotify, as ICCCM asks); one that
// does not leaves Qt believing the window stands where it asked to be, and every place it
// reports, to assistive technology among others, off by the title bar. So the server is asked,
// and a place that differs is told to Qt as the window manager should have told it.
#include <QWindow>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

#include <cstdlib>
#include <memory>

#include "common.h"

namespace platform::backend::qt {

void CorrectPlace(QWidget* window) {
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr || window->windowHandle() == nullptr || !window->isVisible()) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    const auto free = [](void* reply) { std::free(reply); };
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(free)> size(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), free);
    if (size == nullptr) {
        return;
    }
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(free)> place(
        xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, id, size->root, 0, 0), nullptr),
        free);
    if (place == nullptr) {
        return;
    }
    const qreal ratio = window->windowHandle()->devicePixelRatio();
    const QPoint believed = window->mapToGlobal(QPoint(0, 0)) * ratio;
    if (believed == QPoint(place->dst_x, place->dst_y)) {
        return;
    }
    xcb_configure_notify_event_t moved{};
    moved.response_type = XCB_CONFIGURE_NOTIFY;
    moved.event = id;
    moved.window = id;
    moved.above_sibling = XCB_NONE;
    moved.x = place->dst_x;
    moved.y = place->dst_y;
    moved.width = size->width;
    moved.height = size->height;
    moved.border_width = size->border_width;
    xcb_send_event(connection, 0, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&moved));
    xcb_flush(connection);
#else
    (void)window;
#endif
}

}  // namespace platform::backend::qt
