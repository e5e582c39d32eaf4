// A seeded storm of random user actions on the real window. After every Start the window shows
// RC4 of the bytes its fields show, or the error box came, went, and nothing changed. The
// expected bytes come from what the toolkit's widgets show, converted by the C library, not
// from the form layer's own conversion.
// It runs a fixed number of steps on every backend, and the fields it ends with must give the
// digest kept below for that backend: any change of behaviour under the storm shows.
// RC4_STORM_SEED and RC4_STORM_STEPS repeat a failure or lengthen a run; a failure names seed and
// step, and such a run prints its digest without comparing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "RC4_Code.h"
#include "driver.h"
#include "forms.h"
#include "reference.h"
#include "textbook_rc4.h"

using namespace platform;
using driver::Key;

namespace {

constexpr unsigned DefaultSeed = 20261230;
constexpr int DefaultSteps = 3000;  // what the slowest backend, the page, runs in about a minute

// The final fields' digest for the default seed and steps, by backend: the toolkits place a
// click's cursor and move the focus each in their own way, so each ends in fields of its own.
// Where a change of behaviour is meant, the failure prints the new digest to keep here.
struct KeptDigest {
    std::string_view Backend;
    std::uint64_t Digest;
};
constexpr KeptDigest KeptDigests[] = {
    {"none", 0x7a77c4233092a2cc},
    {"qt", 0x85611c4bd40aeddf},
    {"win32", 0x7a77c4233092a2cc},
    {"web", 0x8ccc07a553cffe69},
};

// FNV-1a, the same on every compiler and standard library.
std::uint64_t Digest(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    }
    return hash;
}

const std::u32string CodePageLetters = U"äöüÄÖÜß€„“”‚‘’…–—™šžŸŒœ©®°µ¿ÿ";
const std::u32string Outside = U"中文Ωжאب\U0001F511\U0001F600ĀŁ";

unsigned EnvNumber(const char* name, unsigned fallback) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return fallback;
    }
    char* end = nullptr;
    const unsigned long number = std::strtoul(value, &end, 10);
    return *end == '\0' ? static_cast<unsigned>(number) : fallback;
}

driver::Driver& D() {
    return driver::Get();
}

class Storm : public testing::Test {
protected:
    void SetUp() override {
        seed = EnvNumber("RC4_STORM_SEED", DefaultSeed);
        rng.seed(seed);
        Application->CreateForm(form);
        D().ShowAndActivate(*form);
        form->EditSchluessel->SetFocus();
    }

    void TearDown() override {
        while (D().OpenErrorBox()) {
            D().DismissErrorBox();
        }
        Application->DestroyForm(form);
    }

    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng); }
    bool Chance(int percent) { return Pick(100) < percent; }

    std::u32string RandomText(int maxLength) {
        const int length = Pick(maxLength + 1);
        std::u32string text;
        for (int k = 0; k < length; ++k) {
            switch (Pick(10)) {
                case 0:
                    text += CodePageLetters[Pick(static_cast<int>(CodePageLetters.size()))];
                    break;
                case 1:
                    text += Outside[Pick(static_cast<int>(Outside.size()))];
                    break;
                case 2:
                    text += static_cast<char32_t>(Chance(80) ? 1 + Pick(31) : 0x7F + Pick(0x21));
                    break;
                default:
                    text += static_cast<char32_t>(0x20 + Pick(0x5F));
            }
        }
        return text;
    }

    TEdit& RandomField() {
        TEdit* const fields[] = {form->EditSchluessel, form->EditEingabe, form->EditAusgabe};
        return *fields[Pick(3)];
    }

    std::string Where() const {
        return "seed " + std::to_string(seed) + ", step " + std::to_string(step) + " (" + action +
               ")";
    }

    // What a field shows, as code page bytes by the independent path.
    std::string Shown(const TEdit& edit) { return reference::FieldBytes(D().ShownText(edit)); }

    // Runs something that is a Start and checks the all-or-nothing outcome.
    void ExpectStart(const std::function<void()>& trigger) {
        const std::u32string keyText = D().ShownText(*form->EditSchluessel);
        const std::u32string inputText = D().ShownText(*form->EditEingabe);
        const std::string key = reference::FieldBytes(keyText);
        const std::string input = reference::FieldBytes(inputText);
        ASSERT_EQ(form->EditSchluessel->Text(), key) << Where();
        ASSERT_EQ(form->EditEingabe->Text(), input) << Where();
        const auto itemsBefore = D().ShownItems(*form->Ausgabe);
        const auto outputBefore = D().ShownText(*form->EditAusgabe);
        const bool valid = !key.empty() && key.size() <= 255 && input.size() <= 255;

        trigger();

        ASSERT_EQ(D().ShownText(*form->EditSchluessel), keyText) << Where();
        ASSERT_EQ(D().ShownText(*form->EditEingabe), inputText) << Where();
        if (valid) {
            ASSERT_FALSE(D().OpenErrorBox().has_value()) << Where();
            const auto result = textbook::RC4(key, input);
            const auto items = D().ShownItems(*form->Ausgabe);
            ASSERT_EQ(items.size(), 256u) << Where();
            for (int k = 0; k < 256; ++k) {
                const std::string line = textbook::Line(result.Permutation()[k]);
                ASSERT_EQ(items[k], std::u32string(line.begin(), line.end())) << Where();
            }
            const std::string shown = result.Output.substr(0, result.Output.find('\0'));
            ASSERT_EQ(Shown(*form->EditAusgabe), shown) << Where();
            ++accepted;
            return;
        }
        ASSERT_TRUE(D().WaitFor([] { return D().OpenErrorBox().has_value(); })) << Where();
        ASSERT_EQ(D().OpenErrorBox()->Text, U"Fehler bei Bereichsprüfung.") << Where();
        ASSERT_EQ(D().ShownItems(*form->Ausgabe), itemsBefore) << Where();
        ASSERT_EQ(D().ShownText(*form->EditAusgabe), outputBefore) << Where();
        D().DismissErrorBox();
        ASSERT_FALSE(D().OpenErrorBox().has_value()) << Where();
        ASSERT_EQ(D().ShownItems(*form->Ausgabe), itemsBefore) << Where();
        ASSERT_EQ(D().ShownText(*form->EditAusgabe), outputBefore) << Where();
        ASSERT_EQ(D().ShownText(*form->EditSchluessel), keyText) << Where();
        ASSERT_EQ(D().ShownText(*form->EditEingabe), inputText) << Where();
        ++refused;
    }

    // The control with the focus; when none has it (a closed box may take it along), Start.
    const TControl& FocusedOrStart() {
        if (const TControl* focus = D().Focused(*form)) {
            return *focus;
        }
        form->Start->SetFocus();
        return *form->Start;
    }

    void RandomAction() {
        D().Activate(*form);
        switch (Pick(12)) {
            case 0:
            case 1: {
                action = "type";
                TEdit& field = RandomField();
                field.SetFocus();
                D().Type(field, RandomText(20));
                break;
            }
            case 2:
            case 3:
                action = "paste";
                D().Paste(RandomField(), RandomText(Chance(20) ? 1000 : 300), Chance(50));
                break;
            case 4: {
                action = "clear";
                TEdit& field = RandomField();
                field.SetFocus();
                D().Press(field, Key::SelectAll);
                D().Press(field, Chance(50) ? Key::Delete : Key::Backspace);
                ASSERT_TRUE(D().ShownText(field).empty()) << Where();
                break;
            }
            case 5:
                action = "tab";
                D().Press(FocusedOrStart(), Chance(80) ? Key::Tab : Key::Backtab);
                break;
            case 6: {
                action = "key on focus";
                const TControl& focus = FocusedOrStart();
                const Key keys[] = {Key::Return, Key::Enter, Key::Space};
                const Key key = keys[Pick(3)];
                if (&focus == form->Start) {
                    ExpectStart([&] { D().Press(focus, key); });
                } else {
                    const auto items = D().ShownItems(*form->Ausgabe);
                    D().Press(focus, key);
                    ASSERT_EQ(D().ShownItems(*form->Ausgabe), items) << Where();
                    ASSERT_FALSE(D().OpenErrorBox().has_value()) << Where();
                }
                break;
            }
            case 7:
            case 8:
                action = "click Start";
                ExpectStart([&] { D().Click(*form->Start); });
                break;
            case 9: {
                action = "link in and out";
                D().MoveOff(*form);  // where the last action left the mouse, the link may be
                const TRect resting = form->Internet->BoundsRect();
                D().Hover(*form->Internet);
                D().MoveOff(*form);
                ASSERT_FALSE(form->Internet->Font().Style.Contains(fsUnderline)) << Where();
                ASSERT_EQ(form->Internet->Font().Size(), 12) << Where();
                ASSERT_EQ(form->Internet->BoundsRect(), resting) << Where();
                break;
            }
            case 10: {
                action = "click link";
                const auto before = D().ShellRequests().size();
                D().Click(*form->Internet);
                ASSERT_EQ(D().ShellRequests().size(), before + 1) << Where();
                break;
            }
            case 11:
                action = "click a field";
                D().Click(RandomField());
                break;
        }
    }

    TRC4* form = nullptr;
    std::mt19937 rng;
    unsigned seed = DefaultSeed;
    int step = 0;
    std::string action;
    int accepted = 0;
    int refused = 0;
};

TEST_F(Storm, RandomUserActions) {
    const int steps = static_cast<int>(EnvNumber("RC4_STORM_STEPS", DefaultSteps));
    const auto start = std::chrono::steady_clock::now();
    for (step = 0; step < steps; ++step) {
        RandomAction();
        if (HasFatalFailure() || HasNonfatalFailure()) {
            std::printf("storm failed at %s\n", Where().c_str());
            return;
        }
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    // The same seed and steps end in the same fields.
    std::string fields = Shown(*form->EditSchluessel);
    fields += '\0';
    fields += Shown(*form->EditEingabe);
    fields += '\0';
    fields += Shown(*form->EditAusgabe);
    const std::uint64_t digest = Digest(fields);
    std::printf(
        "storm on %s: seed %u, %d steps in %lld ms: %d accepted and %d refused Starts, "
        "final fields 0x%016llx\n",
        RC4_STORM_BACKEND, seed, steps, static_cast<long long>(elapsed.count()), accepted, refused,
        static_cast<unsigned long long>(digest));
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
    if (seed == DefaultSeed && steps == DefaultSteps) {
        const auto kept =
            std::find_if(std::begin(KeptDigests), std::end(KeptDigests),
                         [](const KeptDigest& k) { return k.Backend == RC4_STORM_BACKEND; });
        ASSERT_NE(kept, std::end(KeptDigests)) << "no digest kept for " << RC4_STORM_BACKEND;
        EXPECT_EQ(digest, kept->Digest)
            << "the storm ended in other fields than it did: where that is meant, keep 0x"
            << std::hex << digest << " for " << RC4_STORM_BACKEND;
    }
}

}  // namespace
