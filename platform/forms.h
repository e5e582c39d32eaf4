// A thin form layer over Qt Widgets: an application object with a central error display, a
// fixed-size form, and the few controls a form-and-handler window needs. Nothing here knows
// what the window is for.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QApplication;
class QStringListModel;

namespace platform {

// The application object: initialises the toolkit, owns the forms, runs the message loop and
// shows every error that a handler lets escape.
class TApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Fonts, hint timing; call once before creating forms.
    void Initialize();

    // Creates a form of class T; the first one created becomes the main form.
    template <class T>
    void CreateForm(T*& reference) {
        auto form = std::make_unique<T>();
        reference = form.get();
        Adopt(std::move(form));
    }

    // Destroys a form created above; the next remaining one becomes the main form.
    void DestroyForm(QWidget* form);

    // Shows the main form and runs the message loop until it closes; returns the exit code.
    int Run();

    QWidget* MainForm() const { return mainForm_; }

    // The executable's file name cut at its first full stop, all but the first character in
    // lower case. Names the taskbar button and captions the error box.
    QString Title() const { return title_; }

    // The central error display: a modal box over the main form with the message, a stop icon
    // and OK. It does not block the caller; the handler that failed has already ended.
    void ShowException(const std::exception& error);

private:
    void Adopt(std::unique_ptr<QWidget> form);

    std::unique_ptr<QApplication> app_;
    std::vector<std::unique_ptr<QWidget>> forms_;
    QWidget* mainForm_ = nullptr;
    QString title_;
};

// The one application object, set while a TApplication exists.
extern TApplication* Application;

// The title rule on a bare file name.
QString TitleFromFileName(const QString& fileName);

// Runs an event handler. An exception that leaves it goes to the central error display, so none
// ever crosses Qt's own frames.
void Guard(const std::function<void()>& handler) noexcept;

// Connects a signal to a form's handler through Guard.
template <class Sender, class Signal, class Form>
void Connect(Sender* sender, Signal signal, Form* form, void (Form::*handler)()) {
    QObject::connect(sender, signal, form, [form, handler] { Guard([&] { (form->*handler)(); }); });
}

// A window of fixed client size with minimise and close but no maximise, centred on the screen
// the first time it is shown.
class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);

protected:
    // Call after the stored layout has been applied: fixes the size it gave.
    void FixClientSize();
    void showEvent(QShowEvent* event) override;

private:
    bool shown_ = false;
};

// A caption that paints its background, draws one line, and sizes itself to exactly its text
// with its top-left corner fixed, also when its font changes.
class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr);
    void setText(const QString& text);  // hides QLabel's: resizes after every change
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The text colour, as the font's colour is for a Windows label.
    void SetFontColor(const QColor& color);
    QColor FontColor() const;

signals:
    void mouseEnter();
    void mouseLeave();
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void AutoSize();
    bool pressed_ = false;
};

// A single-line field that holds a byte string of the code page. A character outside it is
// replaced by "?" as it enters, so the field always shows exactly the bytes it will give.
// Without a limit of its own it takes any length.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr);

    std::string ByteText() const;
    // Shows the bytes up to, not including, the first zero byte.
    void SetByteText(std::string_view bytes);
};

// A push button that is never the window's default button; Enter and Space while it has the
// focus click it.
class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(QWidget* parent = nullptr);
};

// A list whose items run down a column and on at the top of the next, with columns of equal
// width (client width / Columns) and a horizontal scroll bar when more are needed.
class TListBox : public QListView {
    Q_OBJECT
public:
    explicit TListBox(QWidget* parent = nullptr);

    int columns() const { return columns_; }
    void setColumns(int columns);
    int itemHeight() const { return itemHeight_; }
    void setItemHeight(int height);
    QSize cellSize() const;

    void ClearItems();
    void AddItem(const QString& item);
    int Count() const;
    QString Item(int index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QStringListModel* model_;
    int columns_ = 1;
    int itemHeight_ = 16;
};

// Windows' shell request, as far as a form needs it: "open" hands the address to the desktop,
// which starts the user's browser. The result is for the caller to ignore or not.
using HWND = QWidget*;
constexpr int SW_SHOWNORMAL = 1;
int ShellExecuteA(HWND owner, const char* verb, const char* file, const char* parameters,
                  const char* directory, int showCommand);

// Code page conversions for Qt text.
QString FromBytes(std::string_view bytes);
std::string ToBytes(const QString& text);  // characters outside the code page become "?"

}  // namespace platform
