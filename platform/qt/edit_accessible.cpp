// A field as assistive technology sees it: its text, caret and selection, and the pieces of its
// text, answered here rather than by the toolkit's helper, which hangs on some texts; editing
// through it enters only what the layer accepts.
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>

#include "common.h"

namespace platform::backend::qt {

namespace {

class EditAccessible final : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
public:
    explicit EditAccessible(QLineEdit* field)
        : QAccessibleWidget(field, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? Field()->text() : QAccessibleWidget::text(kind);
    }
    void setText(QAccessible::Text kind, const QString& text) override {
        if (kind == QAccessible::Value) {
            replaceText(0, characterCount(), text);
        } else {
            QAccessibleWidget::setText(kind, text);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.readOnly = Field()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    // The selection: a field has at most one.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && Field()->hasSelectedText()) {
            *start = static_cast<int>(Field()->selectionStart());
            *end = *start + static_cast<int>(Field()->selectedText().size());
        }
    }
    int selectionCount() const override { return Field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) {
            Field()->deselect();
        }
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) {
            start = Clamped(start);
            Field()->setSelection(start, Clamped(end) - start);
        }
    }

    int cursorPosition() const override { return Field()->cursorPosition(); }
    void setCursorPosition(int position) override { Field()->setCursorPosition(Clamped(position)); }

    QString text(int start, int end) const override {
        start = Clamped(start);
        end = end == -1 ? characterCount() : Clamped(end);
        return Field()->text().mid(start, std::max(0, end - start));
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType kind, int* start,
                             int* end) const override {
        return Piece(offset, kind, SegmentSide::Before, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType kind, int* start,
                         int* end) const override {
        return Piece(offset, kind, SegmentSide::At, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType kind, int* start,
                            int* end) const override {
        return Piece(offset, kind, SegmentSide::After, start, end);
    }
    int characterCount() const override { return static_cast<int>(Field()->text().size()); }

    // Where a character is drawn, on the screen: the field tells only where its caret is, and
    // each character stands its advance from there.
    QRect characterRect(int offset) const override {
        const QString text = Field()->text();
        if (offset < 0 || offset >= text.size()) {
            return {};
        }
        const QFontMetrics metrics(Field()->font());
        const QRect caret = Field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int origin =
            caret.x() - metrics.horizontalAdvance(text.left(Field()->cursorPosition()));
        const QPoint at(origin + metrics.horizontalAdvance(text.left(offset)), caret.y());
        return {Field()->mapToGlobal(at),
                QSize(metrics.horizontalAdvance(text.mid(offset, 1)), caret.height())};
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Field()->cursorPositionAt(Field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int end) override {
        Field()->setCursorPosition(Clamped(end));
        Field()->setCursorPosition(Clamped(start));
    }
    // One run without attributes of its own.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    void deleteText(int start, int end) override { replaceText(start, end, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        start = Clamped(start);
        ReplaceAccepted(Field(), start, std::max(start, Clamped(end)), text);
    }

private:
    QLineEdit* Field() const { return static_cast<QLineEdit*>(widget()); }
    int Clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }

    QString Piece(int offset, QAccessible::TextBoundaryType kind, SegmentSide side, int* start,
                  int* end) const {
        const QString text = Field()->text();
        const TextSegment piece = SegmentOfText(text, offset, kind, side);
        *start = piece.Start;
        *end = piece.End;
        return piece.Start < 0 ? QString() : text.mid(piece.Start, piece.End - piece.Start);
    }
};

}  // namespace

QAccessibleInterface* EditAccessibleFor(QObject* object) {
    if (auto* field = qobject_cast<QLineEdit*>(object)) {
        return new EditAccessible(field);
    }
    return nullptr;
}

}  // namespace platform::backend::qt
