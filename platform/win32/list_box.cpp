// A multi-column list box.
#include "control.h"

#include <algorithm>

namespace platform::backend::win32 {

namespace {

// Multi-column, with a horizontal scroll bar; each column a seventh (Columns) of the client width.
class ListBox final : public Wired<ListBoxPeer> {
public:
    ListBox(Form& form, TListBox& control)
        : Wired(form, control, L"LISTBOX",
                LBS_MULTICOLUMN | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | WS_HSCROLL,
                WS_EX_CLIENTEDGE) {}

    void SetColumns(int columns) override {
        columns_ = columns;  // at least one: the layer's rule
        if (Made()) {
            UpdateColumnWidth();
        }
    }
    void SetItemHeight(int height) override {
        itemHeight_ = height;
        if (Made()) {
            SendMessageW(Window(), LB_SETITEMHEIGHT, 0, height);
        }
    }
    void SetBounds(const TRect& bounds) override {
        Control::SetBounds(bounds);
        if (Made()) {
            UpdateColumnWidth();
        }
    }
    void WindowMade() override {
        Control::WindowMade();  // the item height, for the font it was made with
        UpdateColumnWidth();
    }
    void SetItems(const std::vector<std::string>& items) override {
        SendMessageW(Window(), WM_SETREDRAW, FALSE, 0);
        SendMessageW(Window(), LB_RESETCONTENT, 0, 0);
        SendMessageW(Window(), LB_INITSTORAGE, items.size(), items.size() * 8);
        for (const std::string& item : items) {
            SendMessageW(Window(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
        }
        SendMessageW(Window(), LB_SETTOPINDEX, 0, 0);
        SendMessageW(Window(), WM_SETREDRAW, TRUE, 0);
        Repaint();
    }
    // The system's object names each item by its text; these names go over it.
    void SetItemNames(const std::vector<std::string>& names) override {
        accessible_.ItemNames.clear();
        accessible_.ItemNames.reserve(names.size());
        for (const std::string& name : names) {
            accessible_.ItemNames.push_back(Wide(name));
        }
    }

    int ItemIndex() const override {
        const LRESULT index = SendMessageW(Window(), LB_GETCURSEL, 0, 0);
        return index == LB_ERR ? -1 : static_cast<int>(index);
    }
    // Selected, with the focus mark on it, and scrolled into view.
    void SetItemIndex(int index) override {
        SendMessageW(Window(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }

protected:
    void FontChanged() override { SetItemHeight(itemHeight_); }

private:
    void UpdateColumnWidth() {
        RECT client{};
        GetClientRect(Window(), &client);
        // Never 0, which the system divides by.
        const int width = std::max(1, static_cast<int>(client.right - client.left) / columns_);
        SendMessageW(Window(), LB_SETCOLUMNWIDTH, static_cast<WPARAM>(width), 0);
    }
    int columns_ = 1;
    int itemHeight_ = 13;
};

}  // namespace

std::unique_ptr<ListBoxPeer> NewListBoxPeer(Form& form, TListBox& control) {
    return std::make_unique<ListBox>(form, control);
}

}  // namespace platform::backend::win32
