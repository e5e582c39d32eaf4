// The form layer's backend over Qt 6 Widgets, a file by job: application.cpp (start-up, the
// loop, timers, the error box, the desktop's opener), form.cpp, one file for each kind of
// control over this header. Each peer is the Qt widget itself; the shared part keeps the values
// and rules, and these classes show them and report the user's facts through Deliver.
//
// This header is what the files share: texts and values in Qt's terms, and what every control
// does.
#pragma once

#include <QAccessible>
#include <QApplication>
#include <QColor>
#include <QEnterEvent>
#include <QFont>
#include <QPalette>
#include <QString>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "backend.h"

namespace platform::backend::qt {

QString FromUtf8(const std::string& text);
std::string ToUtf8(const QString& text);
QColor ToQColor(const Color& color);
QFont ToQFont(const Font& font);

// The toolkit widget and its peer in one: the roles name where the control's colours go.
template <class Widget, class Peer>
class Control : public Widget, public Peer {
public:
    Control(QWidget* parent, TControl& control, QPalette::ColorRole textRole,
            QPalette::ColorRole backgroundRole)
        : Widget(parent), control_(control), textRole_(textRole), backgroundRole_(backgroundRole) {}

    void SetBounds(const TRect& bounds) override {
        Widget::setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
    }
    TRect Bounds() const override {
        const QRect r = Widget::geometry();
        return {r.x(), r.y(), r.width(), r.height()};
    }
    void SetFont(const Font& font) override {
        QPalette colors = Widget::palette();
        colors.setColor(textRole_, ToQColor(font.Color));
        Widget::setPalette(colors);
        Widget::setFont(ToQFont(font));
    }
    void SetColor(const Color& color) override {
        QPalette colors = Widget::palette();
        colors.setColor(backgroundRole_, ToQColor(color));
        Widget::setPalette(colors);
    }
    void SetCursor(TCursor cursor) override {
        Widget::setCursor(cursor == crHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    // Below the control, until the layer hides it.
    void ShowHint(const std::string& hint) override {
        QWidget* self = this;
        QToolTip::showText(self->mapToGlobal(QPoint(0, self->height())), FromUtf8(hint), self,
                           QRect(), INT_MAX);
    }
    void HideHint() override { QToolTip::hideText(); }
    void SetFocus() override { Widget::setFocus(Qt::OtherFocusReason); }
    bool Focused() const override { return Widget::hasFocus(); }
    HWND Handle() const override {
        return reinterpret_cast<HWND>(const_cast<QWidget*>(static_cast<const QWidget*>(this)));
    }
    void* Native() const override {
        return const_cast<QWidget*>(static_cast<const QWidget*>(this));
    }
    void SetAccessibleName(const std::string& name) override {
        Widget::setAccessibleName(FromUtf8(name));
    }

protected:
    void enterEvent(QEnterEvent* event) override {
        Widget::enterEvent(event);
        Deliver(control_, {TMessage::MouseEnter});
    }
    void leaveEvent(QEvent* event) override {
        Widget::leaveEvent(event);
        Deliver(control_, {TMessage::MouseLeave});
    }

    TControl& control_;

private:
    QPalette::ColorRole textRole_;
    QPalette::ColorRole backgroundRole_;
};

std::unique_ptr<LabelPeer> NewLabelPeer(QWidget* parent, TLabel& control);
std::unique_ptr<EditPeer> NewEditPeer(QWidget* parent, TEdit& control);
std::unique_ptr<ButtonPeer> NewButtonPeer(QWidget* parent, TButton& control);
std::unique_ptr<ListBoxPeer> NewListBoxPeer(QWidget* parent, TListBox& control);
// What assistive technology is told of a label, where the object is one.
QAccessibleInterface* LabelAccessibleFor(QObject* object);

}  // namespace platform::backend::qt
