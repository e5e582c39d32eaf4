// A seeded storm of random user actions on the real window. After every Start the window shows
// RC4Transform of the fields' bytes, or the error box came, went, and nothing changed.
// RC4_STORM_SEED and RC4_STORM_STEPS repeat or lengthen a run; a failure names seed and step.
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>
#include <functional>
#include <random>

#include "RC4_Code.h"
#include "forms.h"
#include "rc4.h"
#include "ui_helpers.h"

using platform::Application;
using namespace testing_ui;

namespace {

constexpr quint32 DefaultSeed = 20261230;
constexpr int DefaultSteps = 20000;
// Checked between steps in randomUserActions, so a run may go past it by the length of the last
// step.
constexpr qint64 TimeBudgetMs = 150000;  // the sanitizer build is slower; stop early, not fail

const QString CodePageLetters = QStringLiteral("äöüÄÖÜß€„“”‚‘’…–—™šžŸŒœ©®°µ¿ÿ");
// The last two emoji take two QChars each, so an index into this string can land on either half of
// a pair; RandomText moves it back to the first half.
const QString Outside = QStringLiteral("中文Ωжאب\U0001F511\U0001F600ĀŁ");

// An unset variable or text that is no unsigned number gives the fallback. "0" is a valid number:
// RC4_STORM_STEPS=0 runs no step, and the final check for accepted and refused Starts then fails.
quint32 EnvNumber(const char* name, quint32 fallback) {
    bool ok = false;
    const quint32 value = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? value : fallback;
}

}  // namespace

// One window serves the whole storm, so the texts, selection, focus and list left by one step are
// the start of the next. RandomAction picks an action, ExpectStart judges those that press Start,
// and randomUserActions stops at the first failure.
class StormTest : public QObject {
    Q_OBJECT

private:
    TRC4* form = nullptr;
    UrlRecorder recorder;
    std::mt19937 rng;
    quint32 seed = DefaultSeed;
    int step = 0;
    // RandomAction sets this before it acts, so that Where() can name the action in a failure
    // message.
    const char* action = "";
    int accepted = 0;
    int refused = 0;

    // Both bounds of the distribution are inclusive, hence count - 1; count must be at least 1.
    // Random choices go through rng, so an extra call shifts everything a given seed produces
    // after it.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng); }
    bool Chance(int percent) { return Pick(100) < percent; }

    // Picks 0 to maxLength characters: on average seven in ten are printable ASCII, and one in ten
    // each comes from CodePageLetters, Outside and the control characters. A surrogate pair counts
    // as one pick but adds two QChars.
    QString RandomText(int maxLength) {
        const int length = Pick(maxLength + 1);
        QString text;
        for (int k = 0; k < length; ++k) {
            switch (Pick(10)) {
                case 0:
                    text += CodePageLetters[Pick(CodePageLetters.size())];
                    break;
                case 1: {
                    // One character outside the code page, a surrogate pair kept whole.
                    const int at = Pick(Outside.size());
                    // Index 7 is the low half of the first emoji: start becomes 6 and mid(6, 2)
                    // takes the whole pair.
                    const int start = Outside[at].isLowSurrogate() ? at - 1 : at;
                    text += Outside.mid(start, Outside[start].isHighSurrogate() ? 2 : 1);
                    break;
                }
                case 2:
                    // The ranges are 1 to 31 and 0x7F to 0x9F. Zero is left out.
                    text += QChar(char16_t(Chance(80) ? 1 + Pick(31) : 0x7F + Pick(0x21)));
                    break;
                default:
                    text += QChar(char16_t(0x20 + Pick(0x5F)));
            }
        }
        return text;
    }

    // The output field is among them, so its text may have been edited since the last Start.
    // ExpectStart therefore reads it afresh before the trigger.
    QLineEdit* RandomField() {
        QLineEdit* const fields[] = {form->EditSchluessel, form->EditEingabe, form->EditAusgabe};
        return fields[Pick(3)];
    }

    QString Where() const {
        return QStringLiteral("seed %1, step %2 (%3)").arg(seed).arg(step).arg(action);
    }

    // Runs something that is a Start and checks the all-or-nothing outcome.
    void ExpectStart(const std::function<void()>& trigger) {
        // Everything is read before the trigger, because the expected result must come from the
        // bytes that Start worked on. A failed check returns from this method alone;
        // randomUserActions notices it through currentTestFailed().
        const std::string key = form->EditSchluessel->ByteText();
        const std::string input = form->EditEingabe->ByteText();
        const QString keyText = form->EditSchluessel->text();
        const QString inputText = form->EditEingabe->text();
        const QStringList itemsBefore = Items(form);
        const QString outputBefore = form->EditAusgabe->text();
        // The limits count bytes, not characters. A key of 1 to 255 and an input of 0 to 255 are
        // accepted; an empty key or an input of 256 is refused.
        const bool valid = !key.empty() && key.size() <= 255 && input.size() <= 255;

        trigger();

        const QByteArray where = Where().toUtf8();
        QCOMPARE(form->EditSchluessel->text(), keyText);
        QCOMPARE(form->EditEingabe->text(), inputText);
        if (valid) {
            QVERIFY2(OpenErrorBox() == nullptr, where);
            const auto result = cipher::RC4Transform(key, input);
            const QStringList items = Items(form);
            QVERIFY2(items.size() == 256, where);
            for (int k = 0; k < 256; ++k) {
                QVERIFY2(
                    items[k] == QString::fromLatin1(cipher::PermutationLine(result.Permutation[k])),
                    where);
            }
            // The field shows the output up to its first zero byte. Without one, find returns npos
            // and substr keeps the whole text.
            const std::string shown = result.OutputText.substr(0, result.OutputText.find('\0'));
            QVERIFY2(form->EditAusgabe->ByteText() == shown, where);
            ++accepted;
            return;
        }
        // The box may appear after the click has returned, so this polls while events are
        // processed.
        QTRY_VERIFY2(OpenErrorBox() != nullptr, where);
        QMessageBox* box = OpenErrorBox();
        QVERIFY2(box->text() == QStringLiteral("Fehler bei Bereichsprüfung."), where);
        QVERIFY2(Items(form) == itemsBefore, where);
        QVERIFY2(form->EditAusgabe->text() == outputBefore, where);
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        QTRY_VERIFY2(OpenErrorBox() == nullptr, where);
        // Compared again after OK, which catches a change made while the box closes.
        QVERIFY2(Items(form) == itemsBefore, where);
        QVERIFY2(form->EditAusgabe->text() == outputBefore, where);
        QVERIFY2(form->EditSchluessel->text() == keyText, where);
        QVERIFY2(form->EditEingabe->text() == inputText, where);
        ++refused;
    }

    void RandomAction() {
        // Offscreen there is no window manager to hand the activation back when a box closes.
        if (QApplication::activeWindow() != form) {
            form->activateWindow();
            QTRY_VERIFY2(QApplication::activeWindow() == form, Where().toUtf8());
        }
        // Typing, pasting and clicking Start own two of the twelve numbers and so come up twice as
        // often as the rest.
        switch (Pick(12)) {
            case 0:
            case 1: {
                action = "type";
                QLineEdit* field = RandomField();
                field->setFocus();
                TypeText(field, RandomText(20));
                break;
            }
            case 2:
            case 3: {
                action = "paste";
                // Lengths go past 255 on purpose, to reach the refusal: with a maximum of 300, 45
                // of the 301 possible lengths do so in one paste. An append can also pass the
                // limit with shorter texts.
                Paste(RandomField(), RandomText(Chance(20) ? 1000 : 300), Chance(50));
                break;
            }
            case 4: {
                action = "clear";
                QLineEdit* field = RandomField();
                field->setFocus();
                field->selectAll();
                // Either key deletes a selection. Clearing the key field also makes the next Start
                // a refused one, unless a key is entered first.
                QTest::keyClick(field, Chance(50) ? Qt::Key_Delete : Qt::Key_Backspace);
                QVERIFY2(field->text().isEmpty(), Where().toUtf8());
                break;
            }
            case 5:
                action = "tab";
                // Without a focus widget the key goes to the form itself, as keyClick needs a
                // widget to send to.
                QTest::keyClick(form->focusWidget() != nullptr ? form->focusWidget() : form,
                                Chance(80) ? Qt::Key_Tab : Qt::Key_Backtab);
                break;
            case 6: {
                action = "key on focus";
                QWidget* focus = form->focusWidget() != nullptr ? form->focusWidget() : form;
                const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space};
                const Qt::Key key = keys[Pick(3)];
                // With the focus on Start the key is a Start and gets the full check. Elsewhere it
                // must not start anything, but a space may still change a field's text, so just
                // the list and the box are compared.
                if (focus == form->Start) {
                    ExpectStart([&] { QTest::keyClick(focus, key); });
                } else {
                    const QStringList items = Items(form);
                    QTest::keyClick(focus, key);
                    QVERIFY2(Items(form) == items, Where().toUtf8());
                    QVERIFY2(OpenErrorBox() == nullptr, Where().toUtf8());
                }
                break;
            }
            case 7:
            case 8:
                action = "click Start";
                ExpectStart([&] { QTest::mouseClick(form->Start, Qt::LeftButton); });
                break;
            case 9:
                action = "link in and out";
                // The second point lies in the form's corner, outside the link, so the link must
                // be back in its 12 point look and refitted to its text.
                QTest::mouseMove(form->Internet, QPoint(3, 3));
                QTest::mouseMove(form, QPoint(2, 2));
                QVERIFY2(!form->Internet->font().underline(), Where().toUtf8());
                QVERIFY2(form->Internet->font().pointSize() == 12, Where().toUtf8());
                QVERIFY2(form->Internet->size() == form->Internet->sizeHint(), Where().toUtf8());
                break;
            case 10: {
                action = "click link";
                // The recorder keeps its list for the whole run, so the check is for growth by
                // exactly one.
                const qsizetype before = recorder.opened.size();
                QTest::mouseClick(form->Internet, Qt::LeftButton);
                QVERIFY2(recorder.opened.size() == before + 1, Where().toUtf8());
                break;
            }
            case 11:
                action = "click a field";
                QTest::mouseClick(RandomField(), Qt::LeftButton);
                break;
        }
    }

private slots:
    void initTestCase() {
        // The generator is seeded before the first Pick, and the URL handlers are in place before
        // a link exists to be clicked. The handler calls the slot by its name "open", so renaming
        // that slot breaks the recording.
        seed = EnvNumber("RC4_STORM_SEED", DefaultSeed);
        rng.seed(seed);
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
        Application->CreateForm(form);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        form->EditSchluessel->setFocus();
    }

    void cleanupTestCase() {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        Application->DestroyForm(form);
    }

    void randomUserActions() {
        const int steps = static_cast<int>(EnvNumber("RC4_STORM_STEPS", DefaultSteps));
        QElapsedTimer clock;
        clock.start();
        // The counter is the member, not a local, because Where() reads it during the step.
        for (step = 0; step < steps && clock.elapsed() < TimeBudgetMs; ++step) {
            RandomAction();
            // A failed macro inside RandomAction or ExpectStart leaves just that method, so
            // without this test the storm would run on from a broken state.
            if (QTest::currentTestFailed()) {
                std::printf("storm failed at %s\n", qPrintable(Where()));
                return;
            }
        }
        // The same seed ends in the same fields: the digest tells two runs apart.
        const size_t digest =
            qHash(form->EditSchluessel->text() + QChar(0) + form->EditEingabe->text() + QChar(0) +
                  form->EditAusgabe->text());
        // Past -maxwarnings Qt's log is muted; the summary goes out on its own.
        std::printf(
            "storm: seed %u, %d of %d steps in %lld ms: %d accepted and %d refused "
            "Starts, %lld link requests, final fields %016zx\n",
            seed, step, steps, clock.elapsed(), accepted, refused,
            static_cast<long long>(recorder.opened.size()), digest);
        // A run that met one outcome alone proves too little. RC4_STORM_STEPS=1 must fail here,
        // since one step holds at most one Start.
        QVERIFY(accepted > 0 && refused > 0);
    }
};

int main(int argc, char** argv) {
    // Built before the test object and destroyed after it, as widgets need a living application.
    platform::TApplication application(argc, argv);
    Application->Initialize();
    StormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_storm_test.moc"
