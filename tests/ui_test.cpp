// Drives the real window with Qt Test input, headless (QT_QPA_PLATFORM=offscreen).
#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include "RC4_Code.h"
#include "forms.h"
#include "info_page.h"
#include "rc4.h"
#include "ui_helpers.h"

using platform::Application;
using namespace testing_ui;

namespace {

// Must equal the texts the form starts with. Both are pure ASCII, so toStdString(), which gives
// UTF-8, yields the same bytes as the fields' code page; an umlaut here would break the
// comparisons with the transform.
const QString InitialKey = QStringLiteral("Kleine Probe mit Zeichen!");
const QString InitialInput = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");

}  // namespace

// Qt Test calls init before and cleanup after each test function and each data row, so every case
// gets a window of its own with the initial texts and an empty list. Cases can therefore run alone
// or in another order.
class WindowTest : public QObject {
    Q_OBJECT

private:
    // Valid between init and cleanup, null outside.
    TRC4* form = nullptr;

    // The qualified name is needed: inside the class, plain Items would find this member, which
    // takes no argument.
    QStringList Items() const { return testing_ui::Items(form); }
    void ClickStart() { QTest::mouseClick(form->Start, Qt::LeftButton); }

    // The window shows exactly what the transform gives for these fields' bytes.
    void VerifyShowsTransformOf(const std::string& key, const std::string& input) {
        // The parameters are code page bytes, so callers with letters beyond ASCII must pass them
        // as single bytes, not as UTF-8. The count is checked before the loop because items[k]
        // needs 256 entries. A failed comparison returns from this helper, not from the test that
        // called it.
        const auto result = cipher::RC4Transform(key, input);
        const QStringList items = Items();
        QCOMPARE(items.size(), 256);
        for (int k = 0; k < 256; ++k) {
            QCOMPARE(items[k], QString::fromLatin1(cipher::PermutationLine(result.Permutation[k])));
        }
        // Cuts at the first zero byte, as the output field does; "ab", zero, "cd" would be
        // expected as "ab".
        const std::string shown = result.OutputText.substr(0, result.OutputText.find('\0'));
        QCOMPARE(form->EditAusgabe->ByteText(), shown);
    }

    // The point (5, 5) of the form is outside the link, which stands at (352, 256). The new look
    // may come with a later event, so callers wait with QTRY_VERIFY before they compare.
    void HoverInternet(bool inside) {
        if (inside) {
            QTest::mouseMove(form->Internet, QPoint(5, 5));
        } else {
            QTest::mouseMove(form, QPoint(5, 5));
        }
    }

    // Used before the first hover and after each one, so anything the hover look leaves behind
    // shows up. The size must equal sizeHint(), which means the label has shrunk back to its 12
    // point text.
    void VerifyRestingLook() {
        const QFont font = form->Internet->font();
        QVERIFY(font.bold());
        QVERIFY(!font.underline());
        QCOMPARE(font.pointSize(), 12);
        QCOMPARE(form->Internet->FontColor(), QColor(0, 0, 255));
        QCOMPARE(form->Internet->palette().color(QPalette::Window), QColor(255, 255, 0));
        QCOMPARE(form->Internet->pos(), QPoint(352, 256));
        QCOMPARE(form->Internet->size(), form->Internet->sizeHint());
    }

private slots:
    void init() {
        Application->CreateForm(form);
        form->show();
        // Exposure and activation are awaited in this order because focus and key events depend on
        // an active window.
        QVERIFY(QTest::qWaitForWindowExposed(form));
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
    }

    void cleanup() {
        // A test that fails halfway can leave the error box open. It is application modal and a
        // child of the form, so it is closed first, and processEvents lets the closing take effect
        // before the loop looks again.
        while (QMessageBox* box = OpenErrorBox()) {
            box->close();
            QCoreApplication::processEvents();
        }
        Application->DestroyForm(form);
        form = nullptr;
    }

    void startsWithTheInitialTexts() {
        QCOMPARE(Application->MainForm(), form);
        QCOMPARE(form->windowTitle(), QStringLiteral("RC4 Codierung"));
        QCOMPARE(form->objectName(), QStringLiteral("RC4"));
        QCOMPARE(form->EditSchluessel->text(), InitialKey);
        QCOMPARE(form->EditEingabe->text(), InitialInput);
        QCOMPARE(form->EditAusgabe->text(), QString());
        // Nothing is calculated until Start is pressed. Other tests rely on this zero to tell
        // whether a key triggered a Start.
        QCOMPARE(form->Ausgabe->Count(), 0);
        QCOMPARE(form->LabelS->text(), QStringLiteral("Schlüsseleingabe"));
        QCOMPARE(form->LabelT->text(), QStringLiteral("Texteingabe"));
        QCOMPARE(form->LabelA->text(), QStringLiteral("Textausgabe"));
        QCOMPARE(form->LabelP->text(), QStringLiteral("Permutationen"));
        QCOMPARE(form->Start->text(), QStringLiteral("Start"));
        QCOMPARE(form->Internet->text(), QString::fromLatin1(InfoPageAddress));
        // The line above compares the label with the constant alone; this one also pins down which
        // page the constant names.
        QVERIFY(QString::fromLatin1(InfoPageAddress).endsWith(QLatin1String("/wiki/RC4")));
        QCOMPARE(form->Internet->toolTip(), QStringLiteral("weitere Informationen"));
        QCOMPARE(form->Internet->cursor().shape(), Qt::PointingHandCursor);

        // Each caption names its field, for assistive technology too.
        QCOMPARE(form->LabelS->buddy(), form->EditSchluessel);
        QCOMPARE(form->LabelT->buddy(), form->EditEingabe);
        QCOMPARE(form->LabelA->buddy(), form->EditAusgabe);
        QCOMPARE(form->LabelP->buddy(), form->Ausgabe);

        // The key icon: the application's and the window's.
        QCOMPARE(QApplication::windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
        QVERIFY(!form->windowIcon().isNull());
    }

    // The row's first column is the objectName by which the test finds the control, so renaming a
    // control in the form needs a change here too.
    void controlsStandWhereTheLayoutPutsThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("EditSchluessel") << "EditSchluessel" << QRect(16, 56, 281, 24);
        QTest::newRow("Start") << "Start" << QRect(472, 200, 49, 25);
        QTest::newRow("EditEingabe") << "EditEingabe" << QRect(328, 56, 321, 24);
        QTest::newRow("Ausgabe") << "Ausgabe" << QRect(16, 120, 289, 265);
        QTest::newRow("EditAusgabe") << "EditAusgabe" << QRect(328, 128, 321, 24);
        // Labels fix only their top-left corner: they size themselves to their text.
        QTest::newRow("LabelS") << "LabelS" << QRect(24, 24, 0, 0);
        QTest::newRow("LabelT") << "LabelT" << QRect(336, 24, 0, 0);
        QTest::newRow("LabelA") << "LabelA" << QRect(336, 96, 0, 0);
        QTest::newRow("LabelP") << "LabelP" << QRect(96, 96, 0, 0);
        QTest::newRow("Internet") << "Internet" << QRect(352, 256, 0, 0);
    }
    void controlsStandWhereTheLayoutPutsThem() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        // A missing name gives null and fails on the next line, before the pointer is used.
        auto* control = form->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        QCOMPARE(control->pos(), geometry.topLeft());
        // For a label the row's zero size is ignored and the expected size is measured from its
        // own font and text, so the check holds for whatever font is in use. The other controls
        // must match the row's size exactly.
        if (auto* label = qobject_cast<QLabel*>(control)) {
            const QFontMetrics metrics(label->font());
            QCOMPARE(label->size(),
                     QSize(metrics.horizontalAdvance(label->text()), metrics.height()));
            // A child widget paints its palette's window colour just when this is on; the colour
            // checks of the other tests look at the palette and would not notice.
            QVERIFY(label->autoFillBackground());
        } else {
            QCOMPARE(control->size(), geometry.size());
        }
    }

    void windowHasAFixedSizeAndItsColoursAndFonts() {
        QCOMPARE(form->size(), QSize(665, 403));
        // Equal minimum and maximum sizes are what stops the user from resizing the window.
        QCOMPARE(form->minimumSize(), QSize(665, 403));
        QCOMPARE(form->maximumSize(), QSize(665, 403));
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(form->palette().color(QPalette::Window), QColor(0, 128, 0));
        QCOMPARE(form->LabelS->palette().color(QPalette::Window), QColor(0, 128, 0));
        QCOMPARE(form->Ausgabe->palette().color(QPalette::Text), QColor(0, 0, 255));

        // The list type is spelled out because the pointers have different classes, from which a
        // bare braced list could not deduce one.
        for (QWidget* w : std::initializer_list<QWidget*>{form->LabelS, form->EditSchluessel,
                                                          form->Start, form->EditAusgabe}) {
            // family() returns the name that was asked for, whether or not such a font exists. The
            // font really used is what QFontInfo reports further down.
            QCOMPARE(w->font().family(), QStringLiteral("MS Sans Serif"));
            QCOMPARE(w->font().pointSize(), 10);
            QVERIFY(w->font().bold());
        }
        // The Windows font is mapped to one that is installed with the program.
        QCOMPARE(QFontInfo(form->LabelS->font()).family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(form->Ausgabe->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(form->Ausgabe->font().pointSize(), 12);
        QCOMPARE(form->Ausgabe->columns(), 7);
        // The integer division rounds down so that seven columns fit: a viewport 270 pixels wide
        // gives cells of 38, which fill 266.
        QCOMPARE(form->Ausgabe->cellSize(), QSize(form->Ausgabe->viewport()->width() / 7, 18));
        QVERIFY(!form->Start->isDefault());

        // Centred on the screen at its first show.
        const QPoint screenCentre = form->screen()->availableGeometry().center();
        // Centres are whole pixels and the window's sides are odd, so rounding may shift them; a
        // total of 2 allows one pixel in each direction.
        QVERIFY((form->frameGeometry().center() - screenCentre).manhattanLength() <= 2);
    }

    void startListsThePermutationAndTheOutput() {
        ClickStart();
        VerifyShowsTransformOf(InitialKey.toStdString(), InitialInput.toStdString());
        for (const QString& item : Items()) {
            QCOMPARE(item.size(), 4);
        }
        QCOMPARE(form->EditSchluessel->text(), InitialKey);
        QCOMPARE(form->EditEingabe->text(), InitialInput);

        // Again: the same, not a continuation of the keystream.
        const QStringList items = Items();
        const QString output = form->EditAusgabe->text();
        ClickStart();
        QCOMPARE(Items(), items);
        QCOMPARE(form->EditAusgabe->text(), output);

        // Only the input changed: only the output changes.
        form->EditEingabe->setText(QStringLiteral("Andere Eingabe äöü"));
        ClickStart();
        // The permutations depend on the key alone, so the list must stay the same while the
        // output changes.
        QCOMPARE(Items(), items);
        // The umlauts are written as the single bytes 0xE4, 0xF6 and 0xFC; toStdString() would
        // give two bytes for each.
        VerifyShowsTransformOf(InitialKey.toStdString(), "Andere Eingabe \xe4\xf6\xfc");

        // Empty input: the list still fills, the output empties.
        form->EditEingabe->clear();
        ClickStart();
        QCOMPARE(Items(), items);
        QCOMPARE(form->EditAusgabe->text(), QString());
    }

    // The initial texts give an output with control characters (0x06, 0x08, 0x11, 0x90 ...)
    // and no zero byte: through the clipboard and back it must decrypt to the input.
    void outputCopiedBackDecryptsToTheInput() {
        // RC4 combines the text with a keystream by XOR, so a second pass with the same key
        // restores it. The key field stays untouched here for that reason.
        ClickStart();
        const std::string output = form->EditAusgabe->ByteText();
        // One byte for each of the 26 letters; a zero byte in the output would have cut it
        // shorter.
        QCOMPARE(output.size(), 26u);
        form->EditAusgabe->setFocus();
        form->EditAusgabe->selectAll();
        QTest::keyClick(form->EditAusgabe, Qt::Key_C, Qt::ControlModifier);
        form->EditEingabe->setFocus();
        form->EditEingabe->selectAll();
        QTest::keyClick(form->EditEingabe, Qt::Key_V, Qt::ControlModifier);
        // Checked before the second Start, so that a byte lost on the clipboard is not mistaken
        // for an error in the transform.
        QCOMPARE(form->EditEingabe->ByteText(), output);
        ClickStart();
        QCOMPARE(form->EditAusgabe->text(), InitialInput);
    }

    void refusalShowsTheErrorBoxAndChangesNothing_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("input");
        QTest::newRow("empty key") << QString() << InitialInput;
        // 256 is the first length past the limit of 255.
        QTest::newRow("input of 256") << InitialKey << QString(256, QLatin1Char('x'));
        // Two reasons to refuse must still give one box, since after one OK no box may be left.
        QTest::newRow("both") << QString() << QString(300, QLatin1Char('y'));
    }
    void refusalShowsTheErrorBoxAndChangesNothing() {
        QFETCH(QString, key);
        QFETCH(QString, input);
        // A successful Start comes first, so that there is a list and an output which a refusal
        // could wrongly clear.
        ClickStart();
        const QStringList items = Items();
        const QString output = form->EditAusgabe->text();

        form->EditSchluessel->setText(key);
        form->EditEingabe->setText(input);
        ClickStart();
        QTRY_VERIFY(OpenErrorBox() != nullptr);
        QMessageBox* box = OpenErrorBox();
        QCOMPARE(box->windowTitle(), Application->Title());
        QCOMPARE(box->text(), QStringLiteral("Fehler bei Bereichsprüfung."));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->standardButtons(), QMessageBox::Ok);
        QCOMPARE(box->parentWidget(), form);
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
        // Compared while the box is open and once more after OK, because either moment could alter
        // the results.
        QCOMPARE(Items(), items);
        QCOMPARE(form->EditAusgabe->text(), output);
        QCOMPARE(form->EditSchluessel->text(), key);
        QCOMPARE(form->EditEingabe->text(), input);

        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        QTRY_VERIFY(OpenErrorBox() == nullptr);
        QCOMPARE(Items(), items);
        QCOMPARE(form->EditAusgabe->text(), output);

        // Fully usable afterwards: the next valid Start replaces the results.
        form->EditSchluessel->setText(QStringLiteral("Key"));
        form->EditEingabe->setText(QStringLiteral("Plaintext"));
        ClickStart();
        QVERIFY(OpenErrorBox() == nullptr);
        VerifyShowsTransformOf("Key", "Plaintext");
    }

    void keyFieldTakesAtMost255Characters() {
        form->EditSchluessel->clear();
        // The last 45 of the 300 key presses must have no effect.
        QTest::keyClicks(form->EditSchluessel, QString(300, QLatin1Char('a')));
        QCOMPARE(form->EditSchluessel->text().size(), 255);
        Paste(form->EditSchluessel, QString(300, QLatin1Char('b')), true);
        QCOMPARE(form->EditSchluessel->text(), QString(255, QLatin1Char('b')));
        // The field is already full, so text appended at the end is dropped and does not push out
        // older characters.
        Paste(form->EditSchluessel, QStringLiteral("more"), false);
        QCOMPARE(form->EditSchluessel->text().size(), 255);

        // The input field has no limit of its own; Start refuses what is too long.
        Paste(form->EditEingabe, QString(40000, QLatin1Char('c')), true);
        // QLineEdit stops at 32767 characters by default, so this length passes only if the form
        // has raised the limit.
        QCOMPARE(form->EditEingabe->text().size(), 40000);
        form->EditEingabe->clear();
        QTest::keyClicks(form->EditEingabe, QString(300, QLatin1Char('d')));
        QCOMPARE(form->EditEingabe->text().size(), 300);
    }

    void fieldsHoldCodePageBytes() {
        form->EditEingabe->clear();
        TypeText(form->EditEingabe, QStringLiteral("Größe €"));
        // The literal is split because a hex escape takes in all hex digits that follow: "\xdfe"
        // would be read as one escape, not as 0xDF and the letter e.
        QCOMPARE(form->EditEingabe->ByteText(), std::string("Gr\xf6\xdf"
                                                            "e \x80"));

        // What the code page lacks becomes "?" as it enters, typed or pasted.
        TypeText(form->EditEingabe, QStringLiteral("中"));
        // The paste is appended to the typed text. The emoji is two QChars but must become a
        // single "?", so the six characters pasted here give "a?b?c?".
        Paste(form->EditEingabe, QStringLiteral("a\u4E2Db\U0001F511c\u0100"), false);
        QCOMPARE(form->EditEingabe->text(), QStringLiteral("Größe €?a?b?c?"));

        // The explicit length 5 is needed; built from the bare literal, the string would already
        // end before the zero byte and the cut in SetByteText would go untested.
        form->EditAusgabe->SetByteText(std::string("ab\0cd", 5));
        QCOMPARE(form->EditAusgabe->text(), QStringLiteral("ab"));
    }

    void tabMovesThroughTheFieldsInOrder() {
        form->EditSchluessel->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), form->EditSchluessel);
        // Five stops, the last being the field where the test began, so the wrap-around is covered
        // too. The labels and the link must not take the focus.
        const QList<QWidget*> order = {form->Start, form->EditEingabe, form->Ausgabe,
                                       form->EditAusgabe, form->EditSchluessel};
        for (QWidget* next : order) {
            // The key goes to whatever holds the focus now, as it would for a user.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void keysOnTheFocusedButtonClickIt_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    void keysOnTheFocusedButtonClickIt() {
        QFETCH(int, key);
        // Start is not the default button: Enter in a field does nothing.
        form->EditEingabe->setFocus();
        // In the Space row Return is sent instead, as a space in a field is ordinary text and
        // proves nothing about the button.
        QTest::keyClick(form->EditEingabe, Qt::Key(key == Qt::Key_Space ? Qt::Key_Return : key));
        QCOMPARE(form->Ausgabe->Count(), 0);

        form->Start->setFocus();
        QTest::keyClick(form->Start, Qt::Key(key));
        QTRY_COMPARE(form->Ausgabe->Count(), 256);
    }

    void linkChangesItsLookUnderTheMouse() {
        VerifyRestingLook();
        const QSize resting = form->Internet->size();
        // Repeated because a size or font that fails to return exactly might show only after
        // several changes.
        for (int round = 0; round < 3; ++round) {
            HoverInternet(true);
            QTRY_VERIFY(form->Internet->font().underline());
            const QFont font = form->Internet->font();
            QVERIFY(font.bold());
            QCOMPARE(font.pointSize(), 14);
            QCOMPARE(form->Internet->FontColor(), QColor(0, 0, 128));
            // The position stays fixed, so the larger 14 point text grows to the right and
            // downwards.
            QCOMPARE(form->Internet->pos(), QPoint(352, 256));
            QVERIFY(form->Internet->width() > resting.width());
            QVERIFY(form->Internet->height() > resting.height());

            HoverInternet(false);
            QTRY_VERIFY(!form->Internet->font().underline());
            VerifyRestingLook();
            QCOMPARE(form->Internet->size(), resting);
        }
    }

    void linkClickRequestsThePageOnce() {
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
        const QFont font = form->Internet->font();
        const QSize size = form->Internet->size();

        QTest::mouseClick(form->Internet, Qt::LeftButton);
        // Comparing the whole list checks the address and that a single click made a single
        // request.
        QCOMPARE(recorder.opened, QList<QUrl>{QUrl(QString::fromLatin1(InfoPageAddress))});
        QTest::mouseClick(form->Internet, Qt::LeftButton);
        QCOMPARE(recorder.opened.size(), 2);
        QCOMPARE(form->Internet->font(), font);
        QCOMPARE(form->Internet->size(), size);
        QVERIFY(OpenErrorBox() == nullptr);

        // The recorder is local to this test, so the handlers are removed before it is destroyed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }

    void linkShowsItsHintAndHidesIt() {
        QCOMPARE(form->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
        QCOMPARE(form->Internet->toolTipDuration(), 2500);
        // With this attribute the hint also appears while the window is inactive.
        QVERIFY(form->testAttribute(Qt::WA_AlwaysShowToolTips));
        HoverInternet(true);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("weitere Informationen"));
        // The hint stays for 2500 ms, so the limit of 10 seconds leaves room for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 10000);
        HoverInternet(false);
    }

    // The rows fix the rule: the name is cut at its first stop, not its last, the first letter
    // stays as it is and the rest becomes lower case. "RC4_Code.exe" gives "RC4_Code" and then
    // "Rc4_code", while "rc4-codierung" keeps its small r.
    void titleIsTheProgramNameCapitalisedOnce_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("title");
        QTest::newRow("lower case") << "rc4-codierung"
                                    << "rc4-codierung";
        QTest::newRow("capitals") << "RC4-CODIERUNG"
                                  << "Rc4-codierung";
        QTest::newRow("extension") << "RC4_Code.exe"
                                   << "Rc4_code";
        QTest::newRow("two stops") << "Prog.tar.gz"
                                   << "Prog";
        QTest::newRow("one letter") << "R"
                                    << "R";
        QTest::newRow("umlaut") << "ÜBER.bin"
                                << "Über";
    }
    void titleIsTheProgramNameCapitalisedOnce() {
        QFETCH(QString, fileName);
        QFETCH(QString, title);
        QCOMPARE(platform::TitleFromFileName(fileName), title);
    }

    // The same rule on a real executable, named in capitals: a copy of this test program.
    void titleComesFromTheExecutableName() {
        // This branch runs in the copy started below. It checks the title and returns, which also
        // keeps the copy from starting further copies.
        if (qEnvironmentVariableIsSet("RC4_EXPECTED_TITLE")) {
            QCOMPARE(Application->Title(), qEnvironmentVariable("RC4_EXPECTED_TITLE"));
            return;
        }
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString copy = dir.filePath(QStringLiteral("WINDOW-TESTS.BIN"));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        QProcess run;
        // Starts from the current environment so that settings such as QT_QPA_PLATFORM reach the
        // copy; without them it might look for a display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("RC4_EXPECTED_TITLE"), QStringLiteral("Window-tests"));
        run.setProcessEnvironment(env);
        // The argument makes qExec run this one function in the copy, so it must match the name of
        // the method.
        run.start(copy, {QStringLiteral("titleComesFromTheExecutableName")});
        // Returns false on a timeout or if the copy could not be started, so the exit code is read
        // only after a finished run.
        QVERIFY(run.waitForFinished(60000));
        // The exit code is the number of failed tests; the copy's own output becomes the failure
        // message.
        QVERIFY2(run.exitCode() == 0, run.readAllStandardOutput().constData());
    }
};

int main(int argc, char** argv) {
    platform::TApplication application(argc, argv);
    Application->Initialize();
    WindowTest test;
    // Passing argv on is what lets a caller select a single test function by name, as
    // titleComesFromTheExecutableName does.
    return QTest::qExec(&test, argc, argv);
}

#include "ui_test.moc"
