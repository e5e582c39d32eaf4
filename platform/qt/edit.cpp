// A field: whatever enters it, typed, pasted, dropped or committed by an input method, is what
// the layer accepts, as one step of undo.
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QValidator>

#include "common.h"

namespace platform::backend::qt {

namespace {

// The layer's rule for a path not caught before insertion (dropping): the whole new text as the
// field takes it.
class AcceptingValidator : public QValidator {
public:
    AcceptingValidator(QObject* parent, const TEdit& control)
        : QValidator(parent), control_(control) {}
    State validate(QString& input, int& cursor) const override {
        const std::string inserted = ToUtf8(input);
        const QString accepted = FromUtf8(
            Deliver(const_cast<TEdit&>(control_), {TMessage::Accept, false, {}, inserted}));
        if (accepted != input) {
            cursor = std::min<int>(cursor, static_cast<int>(accepted.size()));
            input = accepted;
        }
        return Acceptable;
    }

private:
    const TEdit& control_;
};

// A field. What enters it, typed, pasted or committed by an input method, is first what the
// layer accepts, so that the undo history stays whole.
class Edit final : public Control<QLineEdit, EditPeer> {
public:
    Edit(QWidget* parent, TEdit& control)
        : Control(parent, control, QPalette::Text, QPalette::Base) {
        setValidator(new AcceptingValidator(this, control));
        setMaxLength(INT_MAX);  // the layer's limit, in the code page's bytes
        connect(this, &QLineEdit::textChanged, this,
                [this] { Deliver(control_, {TMessage::TextChanged}); });
    }

    std::string Text() const override { return ToUtf8(text()); }
    void SetText(const std::string& text) override { setText(FromUtf8(text)); }
    void SelectAll() override { selectAll(); }
    void SetSteadyCursor(bool steady) override {
        steady_ = steady;
        UpdateBlinking();
    }

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        UpdateBlinking();
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Paste)) {
            PasteAccepted(QClipboard::Clipboard);
            event->accept();
            return;
        }
        // What the line edit would insert: printable text without a command key.
        const QString typed = event->text();
        const bool inserts = !isReadOnly() && !typed.isEmpty() && typed.at(0).isPrint() &&
                             !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
        if (inserts) {
            const QString accepted = Accepted(typed);
            if (accepted.isEmpty()) {
                event->accept();
                return;
            }
            if (accepted != typed) {
                QKeyEvent replaced(event->type(), event->key(), event->modifiers(), accepted,
                                   event->isAutoRepeat(), static_cast<ushort>(event->count()));
                QLineEdit::keyPressEvent(&replaced);
                event->setAccepted(replaced.isAccepted());
                return;
            }
        }
        QLineEdit::keyPressEvent(event);
    }

    void inputMethodEvent(QInputMethodEvent* event) override {
        if (event->commitString().isEmpty()) {
            QLineEdit::inputMethodEvent(event);
            return;
        }
        const QString commit = Accepted(event->commitString());
        if (commit != event->commitString()) {
            QInputMethodEvent replaced(event->preeditString(), event->attributes());
            replaced.setCommitString(commit, event->replacementStart(), event->replacementLength());
            QLineEdit::inputMethodEvent(&replaced);
            return;
        }
        QLineEdit::inputMethodEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection() &&
            !isReadOnly()) {
            deselect();
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            PasteAccepted(QClipboard::Selection);
            event->accept();
            return;
        }
        QLineEdit::mouseReleaseEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent* event) override {
        QMenu* menu = createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // The menu's Paste is the action that names the paste shortcut.
        const QString shortcut =
            QLatin1Char('\t') +
            QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* action : menu->actions()) {
            if (!shortcut.isEmpty() && action->text().endsWith(shortcut)) {
                action->disconnect();
                connect(action, &QAction::triggered, this,
                        [this] { PasteAccepted(QClipboard::Clipboard); });
            }
        }
        menu->popup(event->globalPos());
    }

private:
    // The cursor's blinking is the application's: the field that has the focus sets it.
    void UpdateBlinking() {
        static const int systemFlashTime = QApplication::cursorFlashTime();
        if (!hasFocus()) {
            return;
        }
        const int wanted = steady_ ? 0 : systemFlashTime;
        if (QApplication::cursorFlashTime() != wanted) {
            QApplication::setCursorFlashTime(wanted);
        }
    }

    // The text that stays of the field's around an insertion: all but the selection.
    QString Kept() const {
        QString kept = text();
        if (hasSelectedText()) {
            kept.remove(selectionStart(), selectedText().size());
        }
        return kept;
    }
    QString Accepted(const QString& inserted) {
        const std::string kept = ToUtf8(Kept());
        const std::string utf8 = ToUtf8(inserted);
        return FromUtf8(Deliver(control_, {TMessage::Accept, false, kept, utf8}));
    }

    void PasteAccepted(QClipboard::Mode mode) {
        // Line breaks and tabs stay: the output copied back must give every byte again.
        InsertAccepted(QApplication::clipboard()->text(mode));
    }

public:
    // In place of the selection, as one step of the undo history, as the field's own paste is.
    void InsertAccepted(const QString& inserted) {
        if (isReadOnly() || (inserted.isEmpty() && !hasSelectedText())) {
            return;
        }
        SeparateUndoStep();
        insert(Accepted(inserted));
        SeparateUndoStep();
    }

private:
    // Ends the current undo step. QLineEdit does that whenever the cursor moves, so it moves
    // it there and back, and puts the selection back as it was.
    void SeparateUndoStep() {
        if (text().isEmpty()) {
            return;
        }
        const int start = selectionStart();
        const int length = static_cast<int>(selectedText().size());
        const int cursor = cursorPosition();
        if (cursor > 0) {
            cursorBackward(false);
            cursorForward(false);
        } else {
            cursorForward(false);
            cursorBackward(false);
        }
        if (start < 0) {
            setCursorPosition(cursor);
        } else if (cursor == start) {
            setSelection(start + length, -length);
        } else {
            setSelection(start, length);
        }
    }

    bool steady_ = false;
};

}  // namespace

void ReplaceAccepted(QWidget* field, int start, int end, const QString& text) {
    if (auto* edit = dynamic_cast<Edit*>(field)) {
        if (start == end) {
            edit->deselect();
            edit->setCursorPosition(start);
        } else {
            edit->setSelection(start, end - start);
        }
        edit->InsertAccepted(text);
    }
}

std::unique_ptr<EditPeer> NewEditPeer(QWidget* parent, TEdit& control) {
    return std::make_unique<Edit>(parent, control);
}

}  // namespace platform::backend::qt
