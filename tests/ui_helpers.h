// Helpers for driving the window in Qt Test.
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QUrl>

#include "RC4_Code.h"

namespace testing_ui {

// Records the requests that would start a browser.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

inline QMessageBox* OpenErrorBox() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

// Types characters as key events with text: keyClicks cannot send non-ASCII letters.
inline void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// Pastes with Ctrl+V, over the whole text or at its end.
inline void Paste(QLineEdit* edit, const QString& text, bool replace) {
    QApplication::clipboard()->setText(text);
    edit->setFocus();
    if (replace) {
        edit->selectAll();
    } else {
        edit->end(false);
    }
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

inline QStringList Items(const TRC4* form) {
    QStringList items;
    for (int k = 0; k < form->Ausgabe->Count(); ++k) {
        items << form->Ausgabe->Item(k);
    }
    return items;
}

}  // namespace testing_ui
