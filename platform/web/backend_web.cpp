// The form layer's backend in a web page: each peer owns one absolutely placed element of the
// DOM, made and changed by the functions of backend_web.js; the page's events come back through
// the exported functions at the end. Texts cross as UTF-8, sizes in CSS pixels.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cstdlib>
#include <string>
#include <vector>

#include "backend.h"

// The DOM side, in backend_web.js.
extern "C" {
int web_form_new();
void web_form_caption(int form, const char* caption);
void web_form_size(int form, int width, int height);
void web_form_tab_order(int form, const int* ids, int count);
void web_form_show(int form);
void web_form_close(int form);
void web_form_remove(int form);
int web_control_new(int form, int kind);
void web_remove(int id);
void web_bounds(int id, int left, int top, int width, int height);
void web_bounds_get(int id, int* bounds);
void web_font(int id, const char* name, const char* standIn, int pixels, int style,
              unsigned color, int role);
void web_color(int id, unsigned color, int role);
void web_cursor(int id, int hand);
void web_hint_show(int id, const char* hint);
void web_hint_hide();
void web_focus(int id);
int web_focused(int id);
void web_accessible_name(int id, const char* name);
void web_caption(int id, const char* caption);
void web_text_extent(int id, const char* text, int* extent);
void web_label_link(int id, int link);
void web_label_for(int id, int control);
void web_button_enter(int id, int clicks);
int web_timer_new();
void web_timer_start(int timer, int milliseconds);
void web_timer_stop(int timer);
char* web_edit_text(int id);
void web_edit_set_text(int id, const char* text);
void web_list_columns(int id, int columns);
void web_list_item_height(int id, int height);
void web_list_items(int id, const char* const* items, int count);
void web_title(const char* title);
void web_error_box(const char* caption, const char* message);
int web_open(const char* address);
char* web_page_name();
void web_fatal(const char* message);
}

namespace platform::backend {

namespace {

enum Kind { KindLabel, KindEdit, KindButton, KindList };

// A colour for the page: 0x00BBGGRR, and the system colour's role or -1.
unsigned Rgb(const Color& color) {
    return static_cast<unsigned>(color.Red | color.Green << 8 | color.Blue << 16);
}
int Role(const Color& color) {
    return color.System ? static_cast<int>(color.Role) : -1;
}

// The element's id and the control whose events it reports, by that id.
std::vector<TControl*>& Controls() {
    static std::vector<TControl*> controls;
    return controls;
}

template <class Peer>
class Control : public Peer {
public:
    Control(int form, Kind kind, TControl& control) : id_(web_control_new(form, kind)) {
        if (Controls().size() <= static_cast<std::size_t>(id_)) {
            Controls().resize(static_cast<std::size_t>(id_) + 1, nullptr);
        }
        Controls()[static_cast<std::size_t>(id_)] = &control;
    }
    ~Control() override {
        Controls()[static_cast<std::size_t>(id_)] = nullptr;
        web_remove(id_);
    }
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    void SetBounds(const TRect& r) override { web_bounds(id_, r.Left, r.Top, r.Width, r.Height); }
    TRect Bounds() const override {
        int r[4] = {};
        web_bounds_get(id_, r);
        return {r[0], r[1], r[2], r[3]};
    }
    void SetFont(const Font& font) override {
        unsigned style = 0;
        for (const TFontStyle s : {fsBold, fsItalic, fsUnderline, fsStrikeOut}) {
            style |= font.Style.Contains(s) ? s : 0u;
        }
        web_font(id_, font.Name.c_str(), font.StandIn.c_str(), font.Pixels,
                 static_cast<int>(style), Rgb(font.Color), Role(font.Color));
    }
    void SetColor(const Color& color) override { web_color(id_, Rgb(color), Role(color)); }
    void SetCursor(TCursor cursor) override { web_cursor(id_, cursor == crHandPoint); }
    void ShowHint(const std::string& hint) override { web_hint_show(id_, hint.c_str()); }
    void HideHint() override { web_hint_hide(); }
    void SetFocus() override { web_focus(id_); }
    bool Focused() const override { return web_focused(id_) != 0; }
    void* Native() const override {
        return reinterpret_cast<void*>(static_cast<std::intptr_t>(id_));
    }
    void SetAccessibleName(const std::string& name) override {
        web_accessible_name(id_, name.c_str());
    }

protected:
    int id_;
};

class Label final : public Control<LabelPeer> {
public:
    Label(int form, TLabel& control) : Control(form, KindLabel, control) {}
    void SetCaption(const std::string& caption) override { web_caption(id_, caption.c_str()); }
    Extent TextExtent(const std::string& text) const override {
        int extent[2] = {};
        web_text_extent(id_, text.c_str(), extent);
        return {extent[0], extent[1]};
    }
    void SetLink(bool link) override { web_label_link(id_, link); }
    // A click on the caption focuses the control it names, as a page's label does.
    void SetFocusControl(ControlPeer* control) override {
        web_label_for(id_, control != nullptr ? static_cast<int>(reinterpret_cast<std::intptr_t>(
                                                    control->Native()))
                                              : -1);
    }
};

class Edit final : public Control<EditPeer> {
public:
    Edit(int form, TEdit& control) : Control(form, KindEdit, control) {}
    std::string Text() const override {
        char* text = web_edit_text(id_);
        std::string result = text != nullptr ? text : "";
        std::free(text);
        return result;
    }
    void SetText(const std::string& text) override { web_edit_set_text(id_, text.c_str()); }
};

class Button final : public Control<ButtonPeer> {
public:
    Button(int form, TButton& control) : Control(form, KindButton, control) {}
    void SetCaption(const std::string& caption) override { web_caption(id_, caption.c_str()); }
    void SetEnterClicks(bool clicks) override { web_button_enter(id_, clicks); }
};

class ListBox final : public Control<ListBoxPeer> {
public:
    ListBox(int form, TListBox& control) : Control(form, KindList, control) {}
    void SetColumns(int columns) override { web_list_columns(id_, columns); }
    void SetItemHeight(int height) override { web_list_item_height(id_, height); }
    void SetItems(const std::vector<std::string>& items) override {
        std::vector<const char*> texts;
        texts.reserve(items.size());
        for (const std::string& item : items) {
            texts.push_back(item.c_str());
        }
        web_list_items(id_, texts.data(), static_cast<int>(texts.size()));
    }
};

class Form final : public FormPeer {
public:
    Form() : id_(web_form_new()) {}
    ~Form() override { web_form_remove(id_); }
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    void SetCaption(const std::string& caption) override { web_form_caption(id_, caption.c_str()); }
    void SetClientSize(int width, int height) override { web_form_size(id_, width, height); }
    void SetColor(const Color& color) override { web_color(id_, Rgb(color), Role(color)); }
    void SetTabOrder(const std::vector<ControlPeer*>& order) override {
        std::vector<int> ids;
        for (const ControlPeer* peer : order) {
            ids.push_back(static_cast<int>(reinterpret_cast<std::intptr_t>(peer->Native())));
        }
        web_form_tab_order(id_, ids.data(), static_cast<int>(ids.size()));
    }
    void Show() override { web_form_show(id_); }
    void Close() override { web_form_close(id_); }
    void* Native() const override {
        return reinterpret_cast<void*>(static_cast<std::intptr_t>(id_));
    }

    std::unique_ptr<LabelPeer> NewLabel(TLabel& control) override {
        return std::make_unique<Label>(id_, control);
    }
    std::unique_ptr<EditPeer> NewEdit(TEdit& control) override {
        return std::make_unique<Edit>(id_, control);
    }
    std::unique_ptr<ButtonPeer> NewButton(TButton& control) override {
        return std::make_unique<Button>(id_, control);
    }
    std::unique_ptr<ListBoxPeer> NewListBox(TListBox& control) override {
        return std::make_unique<ListBox>(id_, control);
    }

private:
    int id_;
};

// The timers by their number in the page.
std::vector<TTimer*>& Timers() {
    static std::vector<TTimer*> timers;
    return timers;
}

class Timer final : public TimerPeer {
public:
    explicit Timer(TTimer& timer) : id_(web_timer_new()) {
        Timers().resize(std::max(Timers().size(), static_cast<std::size_t>(id_) + 1), nullptr);
        Timers()[static_cast<std::size_t>(id_)] = &timer;
    }
    ~Timer() override {
        web_timer_stop(id_);
        Timers()[static_cast<std::size_t>(id_)] = nullptr;
    }
    void Start(int milliseconds) override { web_timer_start(id_, milliseconds); }
    void Stop() override { web_timer_stop(id_); }

private:
    int id_;
};

class Application final : public ApplicationPeer {
public:
    // Said once: what a page cannot do that a desktop's window can.
    std::vector<Lack> Lacks() const override {
        return {{TRule::Placement,
                 "the page's style sheet places the form in the browser's window, which is no "
                 "screen"},
                {TRule::SteadyCursor, "a browser blinks a field's caret as its user has set it"}};
    }

    // The page's file name stands for the executable's.
    std::string ExecutableFileName() const override {
        char* name = web_page_name();
        std::string result = name != nullptr ? name : "";
        std::free(name);
        return result;
    }
    void SetTitle(const std::string& title) override { web_title(title.c_str()); }
    std::unique_ptr<FormPeer> NewForm(TForm&) override { return std::make_unique<Form>(); }
    std::unique_ptr<TimerPeer> NewTimer(TTimer& timer) override {
        return std::make_unique<Timer>(timer);
    }
    // The browser runs the loop: main() ends here and the page's events call back in. What
    // main() made stays alive.
    int Run(FormPeer&) override {
        emscripten_exit_with_live_runtime();
        return 0;
    }
    bool Step(FormPeer&) override { return true; }
    void ShowErrorBox(FormPeer*, const std::string& caption, const std::string& message) override {
        web_error_box(caption.c_str(), message.c_str());
    }
    bool OpenAddress(HWND, const std::string& address) override {
        return web_open(address.c_str()) != 0;
    }
    [[noreturn]] void Fatal(const std::string& message) override {
        web_fatal(message.c_str());
        std::exit(1);
    }
};

TControl* ControlOf(int id) {
    auto& controls = Controls();
    return id >= 0 && static_cast<std::size_t>(id) < controls.size()
               ? controls[static_cast<std::size_t>(id)]
               : nullptr;
}

}  // namespace

std::unique_ptr<ApplicationPeer> NewApplication(int&, char**) {
    return std::make_unique<Application>();
}

}  // namespace platform::backend

// The page's events, as raw facts for the layer to decide on, through its one path.
extern "C" {

enum {
    EventClick,
    EventMouseDown,
    EventMouseUp,
    EventEnter,
    EventLeave,
    EventCancel,
    EventTextChanged
};

EMSCRIPTEN_KEEPALIVE void rc4_web_event(int id, int event, int argument) {
    using platform::TMessage;
    platform::TControl* control = platform::backend::ControlOf(id);
    if (control == nullptr) {
        return;
    }
    static constexpr TMessage::TKind Kinds[] = {
        TMessage::Click,      TMessage::MouseDown,   TMessage::MouseUp,    TMessage::MouseEnter,
        TMessage::MouseLeave, TMessage::MouseCancel, TMessage::TextChanged};
    if (event >= 0 && event < static_cast<int>(std::size(Kinds))) {
        platform::Deliver(*control, {Kinds[event], argument != 0});
    }
}

// What a field takes of an insertion; the page copies the answer at once.
EMSCRIPTEN_KEEPALIVE const char* rc4_web_accept(int id, const char* kept, const char* inserted) {
    static std::string accepted;
    platform::TControl* control = platform::backend::ControlOf(id);
    accepted = control != nullptr ? platform::Deliver(*control, {platform::TMessage::Accept, false,
                                                                 kept, inserted})
                                  : std::string();
    return accepted.c_str();
}

EMSCRIPTEN_KEEPALIVE void rc4_web_timer(int id) {
    auto& timers = platform::backend::Timers();
    if (id >= 0 && static_cast<std::size_t>(id) < timers.size() && timers[id] != nullptr) {
        platform::Deliver(*timers[id], {platform::TMessage::Timer});
    }
}
}
