#include "forms.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QUrl>
#include <QValidator>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>  // after windows.h, which it needs
#endif

#include "codepage.h"
#include "errortext.h"

namespace platform {

TApplication* Application = nullptr;

namespace {

// The hint shows after the mouse has rested for 500 ms (Qt's default is 700).
class HintTimingStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_ToolTip_WakeUpDelay) {
            return 500;
        }
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};
constexpr int HintHideAfterMs = 2500;

QString ProgramName(const char* argv0) {
    return QFileInfo(QString::fromLocal8Bit(argv0 != nullptr ? argv0 : "")).fileName();
}

QByteArray noDisplayProgram;
QStringList startupMessages;

// One line, with the way out, instead of Qt's multi-line report and abort.
[[noreturn]] void NoDisplay(const char* why) {
    std::fprintf(stderr, "%s: cannot open a window: %s; without one, run it as: xvfb-run -a %s\n",
                 noDisplayProgram.constData(), why, noDisplayProgram.constData());
    std::_Exit(1);
}

// While the toolkit starts, its messages are held back: a fatal one means no display could be
// reached, and then only our line is said; otherwise they are passed on afterwards.
void HoldStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        NoDisplay("no display could be reached");
    }
    startupMessages << qFormatLogMessage(type, context, message);
}

bool DisplayNamed() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

}  // namespace

// ---- application

QString TitleFromFileName(const QString& fileName) {
    QString title = fileName.left(fileName.indexOf(QLatin1Char('.')));
    if (title.size() > 1) {
        title = title.left(1) + title.mid(1).toLower();
    }
    return title;
}

TApplication::TApplication(int& argc, char** argv) {
    noDisplayProgram = ProgramName(argc > 0 ? argv[0] : nullptr).toLocal8Bit();
#ifndef _WIN32
    if (!DisplayNamed()) {
        NoDisplay("no display (DISPLAY is not set)");
    }
#endif
    qInstallMessageHandler(HoldStartupMessage);
    app_ = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(nullptr);
    for (const QString& message : std::exchange(startupMessages, {})) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
    title_ = TitleFromFileName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    Application = this;
}

TApplication::~TApplication() {
    forms_.clear();  // the forms go before the toolkit they live in
    Application = nullptr;
}

void TApplication::Initialize() {
    // Windows' bitmap font is not on this system; Liberation Sans has its metrics.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QApplication::setStyle(new HintTimingStyle);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/rc4-codierung.png")));
}

void TApplication::Adopt(std::unique_ptr<QWidget> form) {
    if (mainForm_ == nullptr) {
        mainForm_ = form.get();
    }
    forms_.push_back(std::move(form));
}

void TApplication::DestroyForm(QWidget* form) {
    const bool wasMain = mainForm_ == form;
    std::erase_if(forms_, [form](const auto& owned) { return owned.get() == form; });
    if (wasMain) {
        mainForm_ = forms_.empty() ? nullptr : forms_.front().get();
    }
}

int TApplication::Run() {
    if (mainForm_ == nullptr) {
        return 0;
    }
    mainForm_->show();
    return QApplication::exec();
}

void TApplication::ShowException(const std::exception& error) {
    auto* box =
        new QMessageBox(QMessageBox::Critical, title_,
                        QString::fromUtf8(ShownMessage(error.what())), QMessageBox::Ok, mainForm_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
}

void Guard(const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& error) {
        if (Application != nullptr) {
            Application->ShowException(error);
        }
    } catch (...) {
        if (Application != nullptr) {
            Application->ShowException(std::runtime_error("Unbekannter Fehler"));
        }
    }
}

// ---- form

TForm::TForm(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Hints show also while another window is active.
    setAttribute(Qt::WA_AlwaysShowToolTips);
}

void TForm::FixClientSize() {
    setFixedSize(size());
}

void TForm::showEvent(QShowEvent* event) {
    if (!shown_) {
        shown_ = true;
        if (const QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
}

// ---- label

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    setAutoFillBackground(true);
    setWordWrap(false);
    setMargin(0);
    setIndent(0);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setToolTipDuration(HintHideAfterMs);
}

void TLabel::setText(const QString& text) {
    QLabel::setText(text);
    AutoSize();
}

QSize TLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()), metrics.height()};
}

void TLabel::AutoSize() {
    resize(sizeHint());
}

void TLabel::SetFontColor(const QColor& color) {
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color);
    setPalette(colors);
}

QColor TLabel::FontColor() const {
    return palette().color(QPalette::WindowText);
}

void TLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    emit mouseEnter();
}

void TLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    emit mouseLeave();
}

void TLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click) {
        emit clicked();
    }
}

void TLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        AutoSize();
    }
}

// ---- edit

namespace {

// Replaces every character outside the code page by "?"; a surrogate pair is one character.
QString ReplaceUnmappable(const QString& text, int* cursor) {
    QString result;
    result.reserve(text.size());
    int newCursor = cursor != nullptr ? *cursor : 0;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text[k];
        const bool pair =
            c.isHighSurrogate() && k + 1 < text.size() && text[k + 1].isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(c, text[k + 1]) : c.unicode();
        if (codepage::ToByte(code)) {
            result += c;
            continue;
        }
        result += QLatin1Char('?');
        if (pair) {
            if (cursor != nullptr && k + 1 < *cursor) {
                --newCursor;
            }
            ++k;
        }
    }
    if (cursor != nullptr) {
        *cursor = newCursor;
    }
    return result;
}

class CodePageValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& cursor) const override {
        input = ReplaceUnmappable(input, &cursor);
        return Acceptable;
    }
};

}  // namespace

QString FromBytes(std::string_view bytes) {
    const std::u32string text = codepage::Decode(bytes);
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToBytes(const QString& text) {
    const QList<uint> codes = ReplaceUnmappable(text, nullptr).toUcs4();
    const std::u32string wide(codes.begin(), codes.end());
    return codepage::Encode(wide).Bytes;  // complete: everything unmappable is "?" by now
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new CodePageValidator(this));
}

std::string TEdit::ByteText() const {
    return ToBytes(text());
}

void TEdit::SetByteText(std::string_view bytes) {
    setText(FromBytes(bytes.substr(0, bytes.find('\0'))));
}

// ---- button

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    setDefault(false);
    setAutoDefault(true);  // what makes Enter click a focused button outside a dialog
}

// ---- list box

namespace {

// Paints an item in its cell as it is: the default delegate would elide text in cells this narrow.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(TListBox* list) : QStyledItemDelegate(list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return list_->cellSize();
    }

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
    TListBox* list_;
};

}  // namespace

TListBox::TListBox(QWidget* parent) : QListView(parent), model_(new QStringListModel(this)) {
    setModel(model_);
    setItemDelegate(new CellDelegate(this));
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSpacing(0);
}

void TListBox::setColumns(int columns) {
    columns_ = std::max(1, columns);
    scheduleDelayedItemsLayout();
}

void TListBox::setItemHeight(int height) {
    itemHeight_ = std::max(1, height);
    scheduleDelayedItemsLayout();
}

QSize TListBox::cellSize() const {
    return {viewport()->width() / columns_, itemHeight_};
}

void TListBox::ClearItems() {
    model_->setStringList({});
}

void TListBox::AddItem(const QString& item) {
    const int row = model_->rowCount();
    model_->insertRows(row, 1);
    model_->setData(model_->index(row), item);
}

int TListBox::Count() const {
    return model_->rowCount();
}

QString TListBox::Item(int index) const {
    return model_->index(index).data().toString();
}

void TListBox::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    scheduleDelayedItemsLayout();  // the column width follows the client width
}

// ---- shell

int ShellExecuteA(HWND owner, const char* verb, const char* file, const char* parameters,
                  const char* directory, int showCommand) {
#ifdef _WIN32
    const HINSTANCE result =
        ::ShellExecuteA(owner != nullptr ? reinterpret_cast<::HWND>(owner->winId()) : nullptr, verb,
                        file, parameters, directory, showCommand);
    return static_cast<int>(reinterpret_cast<INT_PTR>(result));
#else
    // The desktop's opener takes the address as one argument; no shell sees it.
    (void)owner;
    (void)parameters;
    (void)directory;
    (void)showCommand;
    constexpr int Opened = 42;     // like Windows: above 32 means success
    constexpr int NotOpened = 31;  // SE_ERR_NOASSOC
    if (verb == nullptr || std::string_view(verb) != "open" || file == nullptr) {
        return NotOpened;
    }
    return QDesktopServices::openUrl(QUrl(QString::fromUtf8(file))) ? Opened : NotOpened;
#endif
}

}  // namespace platform
