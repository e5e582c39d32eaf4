// The form layer's backend over Qt 6 Widgets. Each peer is the Qt widget itself; the shared part
// keeps the values and rules, and these classes show them and report the user's events.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>
#include <QUrl>
#include <QValidator>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "backend.h"

namespace platform::backend {

namespace {

// ---- text and values

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

std::string ToUtf8(const QString& text) {
    return text.toStdString();
}

// A system colour's role in the palette's terms.
QPalette::ColorRole PaletteRole(TSystemColor role) {
    switch (role) {
        case TSystemColor::Window:
            return QPalette::Base;
        case TSystemColor::WindowText:
            return QPalette::Text;
        case TSystemColor::ButtonFace:
            return QPalette::Button;
        case TSystemColor::ButtonText:
            return QPalette::ButtonText;
        case TSystemColor::Highlight:
            return QPalette::Highlight;
        case TSystemColor::HighlightText:
            return QPalette::HighlightedText;
        case TSystemColor::GrayText:
            return QPalette::PlaceholderText;
        case TSystemColor::InfoBackground:
            return QPalette::ToolTipBase;
        case TSystemColor::InfoText:
            return QPalette::ToolTipText;
        case TSystemColor::Link:
            return QPalette::Link;
    }
    return QPalette::Button;
}

QColor ToQColor(const Color& color) {
    if (color.System) {
        return QApplication::palette().color(PaletteRole(color.Role));
    }
    return QColor(color.Red, color.Green, color.Blue);
}

QFont ToQFont(const Font& font) {
    QFont result(FromUtf8(font.Name));
    if (!font.StandIn.empty()) {
        result.setFamilies({FromUtf8(font.Name), FromUtf8(font.StandIn)});
    }
    result.setPixelSize(std::max(1, font.Pixels));
    result.setBold(font.Style.Contains(fsBold));
    result.setItalic(font.Style.Contains(fsItalic));
    result.setUnderline(font.Style.Contains(fsUnderline));
    result.setStrikeOut(font.Style.Contains(fsStrikeOut));
    return result;
}

// ---- what every control does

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

// ---- label

// Paints its background and draws one line.
class Label final : public Control<QLabel, LabelPeer> {
public:
    Label(QWidget* parent, TLabel& control)
        : Control(parent, control, QPalette::WindowText, QPalette::Window) {
        setAutoFillBackground(true);
        setWordWrap(false);
        setMargin(0);
        setIndent(0);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setTextFormat(Qt::PlainText);
        setFocusPolicy(Qt::NoFocus);
    }

    void SetCaption(const std::string& caption) override { setText(FromUtf8(caption)); }
    Extent TextExtent(const std::string& text) const override {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(FromUtf8(text)), metrics.height()};
    }
    void SetFocusControl(ControlPeer* control) override {
        setBuddy(control != nullptr ? static_cast<QWidget*>(control->Native()) : nullptr);
    }
    void SetLink(bool link) override { link_ = link; }
    bool Link() const { return link_; }
    void Press() { Deliver(control_, {TMessage::Click}); }

protected:
    // The button's facts; the layer decides what is a click.
    void mousePressEvent(QMouseEvent* event) override {
        QLabel::mousePressEvent(event);
        if (event->button() == Qt::LeftButton) {
            Deliver(control_, {TMessage::MouseDown, false});
        }
    }
    // Not the widget's own, which would take the second press for a first.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            Deliver(control_, {TMessage::MouseDown, true});
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton) {
            Deliver(control_, {TMessage::MouseUp, rect().contains(event->position().toPoint())});
        }
    }
    // The grab goes with the window's activation (a popup, another window taking over) and
    // with the label itself: a press under way then ends without a click.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide ||
            event->type() == QEvent::TouchCancel) {
            Deliver(control_, {TMessage::MouseCancel});
        }
        return QLabel::event(event);
    }

private:
    bool link_ = false;
};

// A label as assistive technology sees it: its caption as its name, and when it is a link, the
// link role and a press action that clicks it. Asked each time, since the toolkit may make this
// before the layout says what the label is.
class LabelAccessible final : public QAccessibleWidget {
public:
    explicit LabelAccessible(Label* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QAccessible::Role role() const override {
        return label()->Link() ? QAccessible::Link : QAccessible::StaticText;
    }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return label()->text();
        }
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override {
        return label()->Link() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& action) override {
        if (action == pressAction() && label()->Link()) {
            label()->Press();
        }
    }

private:
    Label* label() const { return static_cast<Label*>(widget()); }
};

// ---- edit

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
        if (isReadOnly()) {
            return;
        }
        const QString pasted = QApplication::clipboard()->text(mode);
        if (pasted.isEmpty() && !hasSelectedText()) {
            return;
        }
        // Line breaks and tabs stay: the output copied back must give every byte again.
        // Its own paste is one step of the undo history; so is this one.
        SeparateUndoStep();
        insert(Accepted(pasted));
        SeparateUndoStep();
    }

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

// ---- button

// Never the form's default button; Space while it has the focus clicks it, and Enter where the
// layer says so.
class Button final : public Control<QPushButton, ButtonPeer> {
public:
    Button(QWidget* parent, TButton& control)
        : Control(parent, control, QPalette::ButtonText, QPalette::Button) {
        setDefault(false);
        setAutoDefault(false);
        connect(this, &QPushButton::clicked, this,
                [this] { Deliver(control_, {TMessage::Click}); });
    }
    void SetCaption(const std::string& caption) override { setText(FromUtf8(caption)); }
    // What makes Enter click a focused button outside a dialog.
    void SetEnterClicks(bool clicks) override { setAutoDefault(clicks); }
};

// ---- list box

class ListBox;

// Paints an item in its cell as it is: the default delegate would elide text in cells this narrow.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(QObject* parent, const ListBox& list) : QStyledItemDelegate(parent), list_(list) {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        if (selected) {
            painter->fillRect(option.rect, option.palette.highlight());
        }
        painter->setFont(option.font);
        painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                                 : option.palette.color(QPalette::Text));
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

private:
    const ListBox& list_;
};

// Items run down a column and on at the top of the next; Columns columns of equal width share
// the client width, and a horizontal scroll bar shows when more are needed.
class ListBox final : public Control<QListView, ListBoxPeer> {
public:
    ListBox(QWidget* parent, TListBox& control)
        : Control(parent, control, QPalette::Text, QPalette::Base),
          model_(new QStringListModel(this)) {
        setModel(model_);
        setItemDelegate(new CellDelegate(this, *this));
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setResizeMode(QListView::Adjust);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setSpacing(0);
    }

    void SetColumns(int columns) override {
        columns_ = columns;  // at least one: the layer's rule
        scheduleDelayedItemsLayout();
    }
    void SetItemHeight(int height) override {
        itemHeight_ = height;
        scheduleDelayedItemsLayout();
    }
    void SetItems(const std::vector<std::string>& items) override {
        QStringList list;
        list.reserve(static_cast<qsizetype>(items.size()));
        for (const std::string& item : items) {
            list << FromUtf8(item);
        }
        model_->setStringList(list);
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
    }

    QSize CellSize() const { return {viewport()->width() / columns_, itemHeight_}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QListView::resizeEvent(event);
        scheduleDelayedItemsLayout();  // the column width follows the client width
    }

private:
    QStringListModel* model_;
    int columns_ = 1;
    int itemHeight_ = 13;
};

QSize CellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return list_.CellSize();
}

// ---- form

class Form final : public QWidget, public FormPeer {
public:
    explicit Form(TForm& form) : form_(form) {
        // Hints show also while another window is active.
        setAttribute(Qt::WA_AlwaysShowToolTips);
        setAutoFillBackground(true);
    }

    void SetCaption(const std::string& caption) override { setWindowTitle(FromUtf8(caption)); }
    void SetClientSize(int width, int height) override {
        resize(width, height);
        if (fixed_) {
            setFixedSize(width, height);
        }
    }
    void SetColor(const Color& color) override {
        QPalette colors = palette();
        colors.setColor(QPalette::Window, ToQColor(color));
        setPalette(colors);
    }
    void SetFont(const Font& font) override { setFont(ToQFont(font)); }
    void SetBorder(TBorderStyle style, unsigned icons) override {
        Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (icons & biSystemMenu) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        }
        if (icons & biMinimize) {
            flags |= Qt::WindowMinimizeButtonHint;
        }
        if ((icons & biMaximize) && style == bsSizeable) {
            flags |= Qt::WindowMaximizeButtonHint;
        }
        setWindowFlags(flags);
        fixed_ = style != bsSizeable;
        if (fixed_) {
            setFixedSize(size());
        }
    }
    // The platform's window knows its frame once it exists.
    Extent FrameSize() const override {
        const_cast<Form*>(this)->winId();
        const QRect frame = frameGeometry();
        return {frame.width(), frame.height()};
    }
    void SetFramePosition(int left, int top) override { move(left, top); }
    void SetTabOrder(const std::vector<ControlPeer*>& order) override {
        // Exactly these are tab stops: any other control takes the focus only by a click.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->focusPolicy() & Qt::TabFocus) {
                child->setFocusPolicy(Qt::ClickFocus);
            }
        }
        QWidget* previous = nullptr;
        for (ControlPeer* peer : order) {
            auto* widget = static_cast<QWidget*>(peer->Native());
            widget->setFocusPolicy(Qt::StrongFocus);
            if (previous != nullptr) {
                QWidget::setTabOrder(previous, widget);
            }
            previous = widget;
        }
    }
    void Show() override { show(); }
    void Close() override { close(); }
    HWND Handle() const override {
        return reinterpret_cast<HWND>(const_cast<QWidget*>(static_cast<const QWidget*>(this)));
    }
    void* Native() const override {
        return const_cast<QWidget*>(static_cast<const QWidget*>(this));
    }

    std::unique_ptr<LabelPeer> NewLabel(TLabel& control) override {
        return std::make_unique<Label>(this, control);
    }
    std::unique_ptr<EditPeer> NewEdit(TEdit& control) override {
        return std::make_unique<Edit>(this, control);
    }
    std::unique_ptr<ButtonPeer> NewButton(TButton& control) override {
        return std::make_unique<Button>(this, control);
    }
    std::unique_ptr<ListBoxPeer> NewListBox(TListBox& control) override {
        return std::make_unique<ListBox>(this, control);
    }

protected:
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::ActivationChange) {
            Deliver(form_, {isActiveWindow() ? TMessage::Activate : TMessage::Deactivate});
        }
    }

private:
    TForm& form_;
    bool fixed_ = false;
};

// The form is a window to assistive technology (a bare widget would be a filler), and a
// label that is a link is one.
QAccessibleInterface* AccessibleFor(const QString&, QObject* object) {
    if (auto* form = dynamic_cast<Form*>(object)) {
        return new QAccessibleWidget(form, QAccessible::Window);
    }
    if (auto* label = dynamic_cast<Label*>(object)) {
        return new LabelAccessible(label);
    }
    return nullptr;
}

// ---- application

QByteArray programName;
QByteArray startedAs;  // the command as it was started, for a line the user can run again
QStringList startupMessages;
bool displayUnreachable = false;

// A word for the shell: as it is when it holds nothing the shell acts on, else in single quotes.
QByteArray ShellQuoted(const QByteArray& word) {
    static const QByteArray Plain =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_./+-";
    const bool plain = !word.isEmpty() && std::all_of(word.begin(), word.end(),
                                                      [](char c) { return Plain.contains(c); });
    if (plain) {
        return word;
    }
    QByteArray quoted = word;
    return "'" + quoted.replace("'", "'\\''") + "'";
}

// One line, with the way out, instead of Qt's multi-line report and abort.
[[noreturn]] void NoDisplay(const char* why) {
    std::fprintf(stderr, "%s: cannot open a window: %s; without one, run it as: xvfb-run -a %s\n",
                 programName.constData(), why, startedAs.constData());
    std::_Exit(1);
}

// While the toolkit starts, its messages are held back. When it gives up because no display
// could be reached, only our line is said; for any other reason its own lines are.
void HoldStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("could not connect to display"))) {
        displayUnreachable = true;
    }
    if (type != QtFatalMsg) {
        startupMessages << qFormatLogMessage(type, context, message);
        return;
    }
    if (displayUnreachable) {
        NoDisplay("no display could be reached");
    }
    for (const QString& held : std::as_const(startupMessages)) {
        std::fprintf(stderr, "%s\n", held.toLocal8Bit().constData());
    }
    std::fprintf(stderr, "%s: cannot open a window: %s\n", programName.constData(),
                 message.toLocal8Bit().constData());
    std::_Exit(1);
}

// A display is named by the environment or by the toolkit's own -platform argument.
bool DisplayNamed(int argc, char** argv) {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    for (int k = 1; k < argc; ++k) {
        if (std::string_view(argv[k]) == "-platform" || std::string_view(argv[k]) == "--platform") {
            return true;
        }
    }
    return false;
}

// Qt puts the program's name where a window's title is empty. The error box's caption is the
// title, an empty one included, so on X11 its names are emptied after Qt has set them.
void ClearWindowName(QWidget* window) {
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    auto atom = [connection](const char* name) {
        const auto cookie =
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        const xcb_atom_t result = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return result;
    };
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        0, "");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom("_NET_WM_NAME"),
                        atom("UTF8_STRING"), 8, 0, "");
    xcb_flush(connection);
#else
    (void)window;
#endif
}

class Timer final : public TimerPeer {
public:
    explicit Timer(TTimer& timer) {
        QObject::connect(&timer_, &QTimer::timeout, [&timer] { Deliver(timer, {TMessage::Timer}); });
    }
    void Start(int milliseconds) override { timer_.start(milliseconds); }
    void Stop() override { timer_.stop(); }

private:
    QTimer timer_;
};

class Application final : public ApplicationPeer {
public:
    Application(int& argc, char** argv) {
        const QByteArray command = argc > 0 ? argv[0] : "";
        programName = QFileInfo(QString::fromLocal8Bit(command)).fileName().toLocal8Bit();
        startedAs = ShellQuoted(command.isEmpty() ? programName : command);
        if (!DisplayNamed(argc, argv)) {
            NoDisplay("no display (DISPLAY is not set)");
        }
        const QtMessageHandler previous = qInstallMessageHandler(HoldStartupMessage);
        app_ = std::make_unique<QApplication>(argc, argv);
        qInstallMessageHandler(previous);
        for (const QString& message : std::exchange(startupMessages, {})) {
            std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        }
    }

    std::string ExecutableFileName() const override {
        return ToUtf8(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    }

    // Qt's pixels are logical ones; the screen's resolution in them scales the layout as the
    // desktop's settings ask.
    int PixelsPerInch() const override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int dpi = screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : 0;
        return dpi > 0 ? dpi : LogicalPixelsPerInch;
    }

    TRect Screen() const override { return ScreenRect(false); }
    TRect WorkArea() const override { return ScreenRect(true); }

    void Initialize() override {
        QAccessible::installFactory(AccessibleFor);
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/application/icon.png")));
#ifdef PLATFORM_DESKTOP_FILE_NAME
        // The desktop matches a window to its launcher by this name: the application id on
        // Wayland, the window class (taken from the application's name) on X11.
        QGuiApplication::setDesktopFileName(QStringLiteral(PLATFORM_DESKTOP_FILE_NAME));
        QCoreApplication::setApplicationName(QStringLiteral(PLATFORM_DESKTOP_FILE_NAME));
#endif
        // The toolkit's own texts (the fields' menus) in the window's language, German.
        if (translator_.load(QStringLiteral("qtbase_de"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(&translator_);
        }
    }

    std::unique_ptr<FormPeer> NewForm(TForm& form) override {
        return std::make_unique<Form>(form);
    }
    std::unique_ptr<TimerPeer> NewTimer(TTimer& timer) override {
        return std::make_unique<Timer>(timer);
    }

    int Run(FormPeer&) override {
        return QApplication::exec();
    }

    bool Step(FormPeer& mainForm) override {
        QCoreApplication::processEvents();
        return static_cast<QWidget*>(mainForm.Native())->isVisible();
    }

    // Application-modal but not blocking: the handler that failed has already ended, so no
    // nested event loop runs inside a toolkit frame.
    void ShowErrorBox(FormPeer* owner, const std::string& caption,
                      const std::string& message) override {
        auto* box = new QMessageBox(
            QMessageBox::Critical, FromUtf8(caption), FromUtf8(message), QMessageBox::Ok,
            owner != nullptr ? static_cast<QWidget*>(owner->Native()) : nullptr);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
        if (caption.empty()) {
            ClearWindowName(box);
        }
    }

    // The desktop's opener takes the address as one argument; no shell sees it.
    bool OpenAddress(HWND, const std::string& address) override {
        return QDesktopServices::openUrl(QUrl(FromUtf8(address)));
    }

    [[noreturn]] void Fatal(const std::string& message) override {
        std::fprintf(stderr, "%s: %s\n", programName.constData(),
                     QString::fromUtf8(message).toLocal8Bit().constData());
        std::exit(1);
    }

private:
    static TRect ScreenRect(bool available) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen == nullptr) {
            return {};
        }
        const QRect r = available ? screen->availableGeometry() : screen->geometry();
        return {r.x(), r.y(), r.width(), r.height()};
    }

    std::unique_ptr<QApplication> app_;
    QTranslator translator_;
};

}  // namespace

std::unique_ptr<ApplicationPeer> NewApplication(int& argc, char** argv) {
    return std::make_unique<Application>(argc, argv);
}

}  // namespace platform::backend
