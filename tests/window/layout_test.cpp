// Stored layouts that do not fit their class are refused with the line of the mistake.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>

#include "backend.h"
#include "driver.h"
#include "forms.h"

using namespace platform;

namespace {

class TProbe : public TForm {
public:
    TLabel* Title = nullptr;
    TButton* Go = nullptr;
    void GoClick() { ++clicks; }
    int clicks = 0;

    static constexpr std::string_view ClassName = "TProbe";
    static constexpr std::string_view LayoutName = "probe.dfm";
    static std::string_view Layout() { return text; }
    static const TPublished& Published() {
        static const TPublished published = TPublished()
                                                .Publish("Title", &TProbe::Title)
                                                .Publish("Go", &TProbe::Go)
                                                .Publish("GoClick", &TProbe::GoClick);
        return published;
    }
    static inline std::string text;
};

const std::string Good = R"(object Probe: TProbe
  Caption = 'Probe'#252
  ClientWidth = 200
  ClientHeight = 100
  object Title: TLabel
    Left = 8
    Top = 8
    Caption = 'It''s here'
  end
  object Go: TButton
    Left = 8
    Top = 40
    Width = 60
    Height = 25
    Caption = 'Go'
    OnClick = GoClick
  end
end
)";

// Replaces the first occurrence of a line's text.
std::string With(std::string layout, const std::string& from, const std::string& to) {
    const auto at = layout.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return layout.replace(at, from.size(), to);
}

std::string ReadError(const std::string& layout) {
    TProbe form;
    try {
        form.ReadLayout(layout, TProbe::LayoutName, TProbe::ClassName, TProbe::Published());
    } catch (const ELayoutError& error) {
        return error.what();
    }
    return "accepted";
}

TEST(Layout, BindsControlsAndHandlersByName) {
    TProbe form;
    form.ReadLayout(Good, TProbe::LayoutName, TProbe::ClassName, TProbe::Published());
    ASSERT_NE(form.Title, nullptr);
    ASSERT_NE(form.Go, nullptr);
    EXPECT_EQ(form.Name(), "Probe");
    EXPECT_EQ(form.Caption(), "Probe\xfc");
    EXPECT_EQ(form.Title->Caption(), "It's here");
    EXPECT_EQ(form.Go->BoundsRect(), (TRect{8, 40, 60, 25}));
    Deliver(*form.Go, {TMessage::Click});
    EXPECT_EQ(form.clicks, 1);
}

TEST(Layout, NamesTheLineOfEveryMistake) {
    const std::pair<std::string, std::string> cases[] = {
        {With(Good, "    Caption = 'Go'", "    Kaption = 'Go'"),
         "probe.dfm:15: unknown property 'Kaption' of TButton"},
        {With(Good, "object Go: TButton", "object Stop: TButton"),
         "probe.dfm:10: unknown control 'Stop': the class does not publish it"},
        {With(Good, "object Go: TButton", "object Go: TEdit"),
         "probe.dfm:10: 'Go' is published as TButton, not TEdit"},
        {With(Good, "object Go: TButton", "object Go: TSlider"),
         "probe.dfm:10: 'Go' is published as TButton, not TSlider"},
        {With(Good, "OnClick = GoClick", "OnClick = StopClick"),
         "probe.dfm:16: unknown handler 'StopClick'"},
        {With(Good, "object Probe: TProbe", "object Probe: TOther"),
         "probe.dfm:1: the form is of class TOther, not TProbe"},
        {With(Good, "    Left = 8\n    Top = 8", "    Left = '8'\n    Top = 8"),
         "probe.dfm:6: Left takes a number"},
        {With(Good, "'It''s here'", "'It's here'"), "probe.dfm:8: unexpected text after a string"},
        {With(Good, "'It''s here'", "'open"), "probe.dfm:8: a string without its closing quote"},
        {With(Good, "'It''s here'", "'\xe4\xb8\xad'"),
         "probe.dfm:8: U+4E2D is not in the code page"},
        {With(Good, "  end\nend\n", "  end\n"), "probe.dfm:17: 'object Probe' has no 'end'"},
        {Good + "end\n", "probe.dfm:19: text after the form's final 'end'"},
        {With(Good, "  ClientHeight = 100", "  ClientHeight 100"),
         "probe.dfm:4: expected 'NAME = VALUE'"},
        {With(Good,
              "  object Go: TButton\n    Left = 8\n    Top = 40\n    Width = 60\n    Height = 25\n"
              "    Caption = 'Go'\n    OnClick = GoClick\n  end\n",
              ""),
         "probe.dfm:1: the class publishes 'Go', but the layout has no such control"},
        {"", "probe.dfm:0: the layout is empty"},
        // Numbers: one sign, before the $ of hex; nothing negated out of range.
        {With(Good, "    Left = 8\n    Top = 8", "    Left = --5\n    Top = 8"),
         "probe.dfm:6: '--5' is not a number"},
        {With(Good, "    Left = 8\n    Top = 8", "    Left = $-10\n    Top = 8"),
         "probe.dfm:6: '$-10' is not a number"},
        {With(Good, "    Left = 8\n    Top = 8", "    Left = --9223372036854775808\n    Top = 8"),
         "probe.dfm:6: '--9223372036854775808' is not a number"},
        {With(Good, "    Left = 8\n    Top = 8", "    Left = -9223372036854775809\n    Top = 8"),
         "probe.dfm:6: '-9223372036854775809' is out of range"},
        {With(Good, "    Left = 8\n    Top = 8", "    Left = -9223372036854775808\n    Top = 8"),
         "probe.dfm:6: Left is out of range (-32768 to 32767)"},
        {With(Good, "    Left = 8\n    Top = 8", "    Font.Height = -2147483648\n    Top = 8"),
         "probe.dfm:6: Font.Height is out of range (-32768 to 32767)"},
        {With(Good, "    Left = 8\n    Top = 8", "    Font.Color = 4294967296\n    Top = 8"),
         "probe.dfm:6: Font.Color is out of range"},
        {With(Good, "    Top = 40", "    TabOrder = -2"),
         "probe.dfm:12: TabOrder is out of range (-1 to 32767)"},
        {With(Good, "'Probe'#252", "'Probe'#256"), "probe.dfm:2: #256 is not a byte"},
        {With(Good, "'Probe'#252", "'Probe'#"), "probe.dfm:2: a number is missing"},
    };
    for (const auto& [layout, message] : cases) {
        EXPECT_EQ(ReadError(layout), message);
    }
}

// A layout made at another resolution scales its fonts with its coordinates.
TEST(Layout, ScalesFontsWithCoordinatesFromItsResolution) {
    TProbe form;
    const std::string layout =
        With(With(Good, "  ClientHeight = 100", "  ClientHeight = 100\n  PixelsPerInch = 120"),
             "    Top = 8", "    Top = 10\n    Font.Height = -15");
    form.ReadLayout(layout, TProbe::LayoutName, TProbe::ClassName, TProbe::Published());
    EXPECT_EQ(form.Title->Top(), 8);
    EXPECT_EQ(form.Title->Font().Height, -12);
}

// Coordinates and font heights from another resolution round as Windows' MulDiv does, half away
// from zero, never truncated: 7 at 120 to the inch is 5.6 and becomes 6.
TEST(Layout, RoundsWhatItScalesHalfAwayFromZero) {
    if (Application->Peer().PixelsPerInch() != LogicalPixelsPerInch) {
        GTEST_SKIP() << "the screen scales again: this reads the layer's pixels at 96 to the inch";
    }
    struct Case {
        int pixelsPerInch;
        int left, width, fontHeight;                 // as stored
        int shownLeft, shownWidth, shownFontHeight;  // in the layer's pixels
    };
    const Case cases[] = {
        {120, 7, 9, -15, 6, 7, -12},
        {192, 5, 61, -5, 3, 31, -3},
        {192, -5, 63, -7, -3, 32, -4},
        {72, 7, 10, -10, 9, 13, -13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixelsPerInch);
        TProbe form;
        const std::string layout =
            With(With(Good, "  ClientHeight = 100",
                      "  ClientHeight = 100\n  PixelsPerInch = " + std::to_string(c.pixelsPerInch)),
                 "    Left = 8\n    Top = 40\n    Width = 60",
                 "    Left = " + std::to_string(c.left) +
                     "\n    Top = 40\n    Width = " + std::to_string(c.width) +
                     "\n    Font.Height = " + std::to_string(c.fontHeight));
        form.ReadLayout(layout, TProbe::LayoutName, TProbe::ClassName, TProbe::Published());
        const TControl& go = *form.FindControl("Go");
        EXPECT_EQ(go.Left(), c.shownLeft);
        EXPECT_EQ(go.Width(), c.shownWidth);
        EXPECT_EQ(go.Font().Height, c.shownFontHeight);
    }
}

// A report whose handler throws ends in the error box, and an insertion it was asked about lets
// nothing in.
TEST(Deliver, SendsAnExceptionToTheErrorBoxAndLetsNothingIn) {
    struct Failing final : TComponent {
        std::string Dispatch(const TMessage&) override { throw std::runtime_error("kaputt"); }
    } failing;
    EXPECT_EQ(Deliver(failing, {TMessage::Accept, false, "ab", "c"}), "");
    driver::Driver& d = driver::Get();
    ASSERT_TRUE(d.WaitFor([&] { return d.OpenErrorBox().has_value(); }));
    EXPECT_EQ(d.OpenErrorBox()->Text, U"kaputt.");
    d.DismissErrorBox();
}

// A handler may destroy the form whose control it runs for: the form goes once the report is
// handled, not under the handler's feet.
TEST(Deliver, KeepsTheTargetAliveWhileItsHandlerRuns) {
    struct TClosing : TProbe {
        void GoClick() {
            Application->DestroyForm(this);
            ++clicks;  // still here
            Go->SetCaption("still here");
        }
        static const TPublished& Published() {
            static const TPublished published = TPublished()
                                                    .Publish("Title", &TProbe::Title)
                                                    .Publish("Go", &TProbe::Go)
                                                    .Publish("GoClick", &TClosing::GoClick);
            return published;
        }
    };
    TProbe::text = Good;
    TClosing* form = nullptr;
    Application->CreateForm(form);
    Deliver(*form->Go, {TMessage::Click});
    EXPECT_NE(Application->MainForm(), form);  // gone now
}

// A backend that is still a skeleton shows no box, but a refusal is not lost: it goes to
// standard error.
TEST(Skeleton, SaysAnErrorOnStandardError) {
    backend::ApplicationPeer skeleton;
    testing::internal::CaptureStderr();
    skeleton.ShowErrorBox(nullptr, "Probe", "Fehler bei Bereichsprüfung.");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Probe: Fehler bei Bereichsprüfung.\n");
}

#if GTEST_HAS_DEATH_TEST  // not in a web page, where nothing forks
// At run time a layout mistake ends the program with its message, never a crash.
TEST(LayoutDeathTest, EndsTheProgramWithTheMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TProbe::text = With(Good, "OnClick = GoClick", "OnClick = StopClick");
    TProbe* form = nullptr;
    EXPECT_EXIT(Application->CreateForm(form), testing::ExitedWithCode(1),
                "probe.dfm:16: unknown handler 'StopClick'");
}
#endif

}  // namespace

namespace {

// A size in points becomes the screen's pixels once; a height from the layout is scaled; a
// positive Height is points.
TEST(FontHeight, ComesFromThePointsOnceAtEveryResolution) {
    struct Case {
        int points;  // 0: Height as the layout gives it
        int height;
        int pixelsPerInch;
        int expected;
    };
    const Case cases[] = {
        {14, 0, 96, 19},  {14, 0, 120, 23},  {14, 0, 144, 28},  {12, 0, 120, 20},
        {12, 0, 144, 24}, {0, -13, 120, 16}, {0, -16, 144, 24}, {0, -19, 120, 24},
        {0, 8, 96, 11},   {0, 12, 144, 24},  {0, 14, 120, 23},
    };
    for (const Case& c : cases) {
        TFont font;
        if (c.points > 0) {
            font.SetSize(c.points);
        } else {
            font.Height = c.height;
        }
        EXPECT_EQ(ScreenHeight(font, c.pixelsPerInch), c.expected)
            << c.points << " pt, height " << c.height << ", at " << c.pixelsPerInch;
    }
    // Height set after the size is what counts; fonts that show the same are equal.
    TFont changed;
    changed.SetSize(14);
    changed.Height = -13;
    EXPECT_EQ(ScreenHeight(changed, 120), 16);
    TFont twelve;
    twelve.SetSize(12);
    TFont laidOut;
    laidOut.Height = -16;
    EXPECT_EQ(twelve, laidOut);
}

}  // namespace

// A system colour's number stands for what it is for, whichever control it is given to; one the
// table lacks is a text's colour for a text and a face's for a background, so that a text never
// takes a background's colour (or the other way round) on any backend.
TEST(SystemColor, HasOneRoleForEachNumber) {
    const std::tuple<int, bool, TSystemColor> cases[] = {
        {5, false, TSystemColor::Window},          {5, true, TSystemColor::Window},
        {8, true, TSystemColor::WindowText},       {15, false, TSystemColor::ButtonFace},
        {13, false, TSystemColor::Highlight},      {17, true, TSystemColor::GrayText},
        {24, false, TSystemColor::InfoBackground}, {99, true, TSystemColor::WindowText},
        {99, false, TSystemColor::ButtonFace},     {25, true, TSystemColor::WindowText},
    };
    for (const auto& [index, text, role] : cases) {
        EXPECT_EQ(SystemColorRole(clSystemColor | static_cast<TColor>(index), text), role)
            << index << (text ? " as a text's" : " as a background's");
    }
}

// Windows' fonts stand in for one another on every backend that needs it, by one table.
TEST(FontStandIn, NamesTheMetricCompatibleFont) {
    EXPECT_EQ(FontStandIn("MS Sans Serif"), "Liberation Sans");
    EXPECT_EQ(FontStandIn("ms sans serif"), "Liberation Sans");
    EXPECT_EQ(FontStandIn("Courier New"), "Liberation Mono");
    EXPECT_EQ(FontStandIn("Tahoma"), "");
}

namespace {

// A double-byte code page shaped as Shift-JIS is: lead bytes 0x81-0x9F and 0xE0-0xFC before a
// trail byte 0x40-0x7E or 0x80-0xFC, single bytes 0xA1-0xDF, 0x80, 0xA0 and 0xFD-0xFF left
// unassigned, and one character with two byte pairs (0xED 0x40 and 0xFA 0x5C), encoded as the
// second.
class DoubleBytePage final : public CodePage {
public:
    static constexpr char32_t Twice = 0x7E8A;
    static bool Lead(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
    static bool Trail(unsigned b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }
    static char32_t Pair(unsigned lead, unsigned trail) { return 0x20000 + (lead << 8 | trail); }

    bool Encode(char32_t c, std::string& bytes) const override {
        if (c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F)) {
            bytes.push_back(static_cast<char>(c < 0x80 ? c : c - 0xFF61 + 0xA1));
            return true;
        }
        if (c == Twice) {
            bytes += "\xFA\x5C";
            return true;
        }
        const unsigned lead = (c - 0x20000) >> 8, trail = (c - 0x20000) & 0xFF;
        if (c >= 0x20000 && c < 0x30000 && Lead(lead) && Trail(trail)) {
            bytes.push_back(static_cast<char>(lead));
            bytes.push_back(static_cast<char>(trail));
            return true;
        }
        return false;
    }
    std::size_t DecodeFirst(std::string_view bytes, char32_t& c) const override {
        const unsigned b = static_cast<unsigned char>(bytes.front());
        if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) {
            c = b < 0x80 ? b : b - 0xA1 + 0xFF61;
            return 1;
        }
        if (!Lead(b) || bytes.size() < 2 || !Trail(static_cast<unsigned char>(bytes[1]))) {
            return 0;
        }
        const unsigned trail = static_cast<unsigned char>(bytes[1]);
        c = (b == 0xED && trail == 0x40) || (b == 0xFA && trail == 0x5C) ? Twice : Pair(b, trail);
        return 2;
    }
};

constexpr char32_t StandIn(unsigned byte) {
    return 0x2800 + byte;  // the Braille pattern whose dots are the byte's bits
}

}  // namespace

// A field shows every byte: what no character of its code page takes exactly shows as a
// stand-in, one for each byte, and what it shows goes back to the same bytes.
TEST(FieldText, ShowsEachByteNoCharacterTakesByItsStandInAndTakesItBack) {
    const DoubleBytePage doubleByte;
    struct Case {
        const CodePage& Page;
        std::string Bytes;
        std::u32string Shown;
    };
    const Case cases[] = {
        {doubleByte, "A\x93\xFA\xB1", {U'A', DoubleBytePage::Pair(0x93, 0xFA), U'\uFF71'}},
        {doubleByte, "\x8A+\xA3", {StandIn(0x8A), U'+', U'\uFF63'}},  // no trail byte: '+'
        {doubleByte, "ab\x93", {U'a', U'b', StandIn(0x93)}},          // a lead byte at the end
        {doubleByte,
         "\x80\xA0\xFD\xFF",
         {StandIn(0x80), StandIn(0xA0), StandIn(0xFD), StandIn(0xFF)}},
        {doubleByte, "\xFA\x5C", {DoubleBytePage::Twice}},
        {doubleByte, "\xED\x40", {StandIn(0xED), U'@'}},  // the pair the character does not give
        {doubleByte, "\x81\x81\x81", {DoubleBytePage::Pair(0x81, 0x81), StandIn(0x81)}},
        {Utf8(), "\xC3\xBC\xE2\x98\x83", U"\u00FC\u2603"},
        {Utf8(), "\xC3\xBC\xFF", {U'\u00FC', StandIn(0xFF)}},
        {Utf8(),
         "\xC0\xAF\xED\xA0\x80",
         {StandIn(0xC0), StandIn(0xAF), StandIn(0xED), StandIn(0xA0), StandIn(0x80)}},
        {Utf8(), "x\xE2\x98", {U'x', StandIn(0xE2), StandIn(0x98)}},
        // A stand-in's own pattern in the bytes would read back as one byte: its bytes stand in.
        {Utf8(), "\xE2\xA2\x81", {StandIn(0xE2), StandIn(0xA2), StandIn(0x81)}},
        {Windows1252(),
         std::string("\x00\x81\x9D\xFF", 4),
         {U'\0', U'\u0081', U'\u009D', U'\u00FF'}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShownCharacters(c.Page, c.Bytes), c.Shown) << testing::PrintToString(c.Bytes);
        std::string back;
        for (const char32_t shown : c.Shown) {
            EXPECT_TRUE(FieldBytes(c.Page, shown, back));
        }
        EXPECT_EQ(back, c.Bytes);
    }
    // Typed or pasted, a stand-in is its byte in every code page; a lacking character is none.
    std::string bytes;
    EXPECT_TRUE(FieldBytes(Windows1252(), StandIn(0x41), bytes));
    EXPECT_FALSE(FieldBytes(Windows1252(), U'\u2603', bytes));
    EXPECT_FALSE(FieldBytes(doubleByte, U'\u00FC', bytes));
    EXPECT_FALSE(FieldBytes(Utf8(), 0xD800, bytes));
    EXPECT_EQ(bytes, "A");
}

// A list's items are the list box's own: no copy can keep its OnChange past the list box.
static_assert(!std::is_copy_constructible_v<platform::TStrings> &&
              !std::is_copy_assignable_v<platform::TStrings>);

// A new backend starts from peers that compile and do nothing.
static_assert(!std::is_abstract_v<platform::backend::LabelPeer> &&
              !std::is_abstract_v<platform::backend::EditPeer> &&
              !std::is_abstract_v<platform::backend::ButtonPeer> &&
              !std::is_abstract_v<platform::backend::ListBoxPeer> &&
              !std::is_abstract_v<platform::backend::FormPeer> &&
              !std::is_abstract_v<platform::backend::ApplicationPeer>);
