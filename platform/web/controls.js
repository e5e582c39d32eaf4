// The DOM side of the web backend's forms and controls: one element per peer, absolutely placed
// in its form. It shows what the layer gives it and reports the page's events back as raw facts;
// the layer decides.
mergeInto(LibraryManager.library, {
  web_form_new__deps: ['$RC4Dom'],
  web_form_new: function () {
    var frame = document.createElement('div');
    frame.className = 'rc4-frame';
    frame.hidden = true;
    var bar = document.createElement('div');
    bar.className = 'rc4-caption';
    var form = document.createElement('div');
    form.className = 'rc4-form';
    form.setAttribute('role', 'application');
    // What the form has read out once, unseen: a polite live region of its own.
    var said = document.createElement('div');
    said.className = 'rc4-unseen rc4-said';
    said.setAttribute('aria-live', 'polite');
    form.rc4Said = said;
    frame.append(bar, form, said);
    document.getElementById('rc4-screen').append(frame);
    var id = RC4Dom.add(form);
    // The browser's window resized or zoomed, and a scroll bar come or gone: the page's width
    // changed, before it is painted.
    form.rc4Watch = new ResizeObserver(function () { RC4Dom.event(id, 10, 0); });
    form.rc4Watch.observe(document.getElementById('rc4-screen'));
    return id;
  },
  // The page's width less the frame's borders: what the form's client area may take.
  web_form_room: function (id) {
    var frame = RC4Dom.get(id).parentNode;
    return document.getElementById('rc4-screen').clientWidth -
           (frame.offsetWidth - frame.clientWidth);
  },
  web_form_caption: function (id, caption) {
    var form = RC4Dom.get(id);
    form.previousSibling.textContent = UTF8ToString(caption);
    form.setAttribute('aria-label', UTF8ToString(caption));
  },
  web_form_size: function (id, width, height) {
    var form = RC4Dom.get(id);
    form.style.width = width + 'px';
    form.style.height = height + 'px';
  },
  // Exactly these take the focus by Tab, in this order, round from the last to the first as in
  // a dialog; the others only by a click. On the page, a link comes after the form's own stops,
  // so that a keyboard reaches it too. No positive tabindex: the order is the form's handler's.
  web_form_tab_order: function (id, ids, count) {
    var form = RC4Dom.get(id);
    form.querySelectorAll('input, button, .rc4-list, .rc4-grid').forEach(function (element) {
      element.tabIndex = -1;
    });
    var stops = [];
    for (var k = 0; k < count; ++k) {
      var stop = RC4Dom.get(HEAP32[(ids >> 2) + k]);
      stop.tabIndex = 0;
      stops.push(stop);
    }
    form.rc4Stops = stops;
    if (!form.rc4Tabbing) {
      form.rc4Tabbing = true;
      form.addEventListener('keydown', function (e) {
        if (e.key !== 'Tab' || e.ctrlKey || e.altKey || e.metaKey || form.rc4Stops.length === 0) {
          return;
        }
        var all = form.rc4Stops.concat(Array.from(form.querySelectorAll('[role="link"]')));
        e.preventDefault();
        var at = all.indexOf(document.activeElement);
        var next = e.shiftKey ? (at <= 0 ? all.length - 1 : at - 1) : (at + 1) % all.length;
        all[next].focus();
        if (all[next].select) all[next].select();
      });
    }
  },
  // The page's copy of the window's first state (scripts/prerender-page.mjs) gives way to the
  // program's own form, in the same task, so that no frame shows both or neither.
  web_form_show: function (id) {
    document.querySelectorAll('.rc4-snapshot').forEach(function (copy) { copy.remove(); });
    RC4Dom.get(id).parentNode.hidden = false;
  },
  web_form_visible: function (id) {
    return RC4Dom.get(id).parentNode.hidden ? 0 : 1;
  },
  // The page has no windows to raise: the form comes into view.
  web_form_front: function (id) {
    RC4Dom.get(id).parentNode.scrollIntoView({block: 'nearest', inline: 'nearest'});
  },
  // The message in a new text node, so that the same message again is read out again.
  web_form_announce: function (id, message) {
    RC4Dom.get(id).rc4Said.replaceChildren(document.createTextNode(UTF8ToString(message)));
  },
  web_form_close: function (id) {
    RC4Dom.get(id).parentNode.hidden = true;
  },
  web_form_remove: function (id) {
    RC4Dom.get(id).rc4Watch.disconnect();
    RC4Dom.get(id).parentNode.remove();
  },
  web_control_new__deps: ['$RC4Dom'],
  web_control_new: function (formId, kind) {
    var form = RC4Dom.get(formId);
    var element;
    var id = RC4Dom.elements.length;
    if (kind === 0) {  // label
      element = document.createElement('div');
      element.className = 'rc4-label';
      // The release comes here, wherever the pointer is then. A mouse's pointer event carries
      // no count of clicks, the mouse event after it does; a touch or a pen presses with the
      // pointer event itself, and no mouse events follow it (they would come after its release).
      element.addEventListener('pointerdown', function (e) {
        if (e.button !== 0) return;
        element.setPointerCapture(e.pointerId);
        if (e.pointerType !== 'mouse') {
          e.preventDefault();
          RC4Dom.event(id, 1, false);
        }
      });
      element.addEventListener('mousedown', function (e) {
        if (e.button === 0) RC4Dom.event(id, 1, e.detail >= 2);
      });
      element.addEventListener('pointerup', function (e) {
        if (e.button !== 0) return;
        var r = element.getBoundingClientRect();
        RC4Dom.event(id, 2, e.clientX >= r.left && e.clientX < r.right &&
                            e.clientY >= r.top && e.clientY < r.bottom);
      });
      // A touch taken over by scrolling, or a capture lost, ends the press without a click.
      element.addEventListener('pointercancel', function () { RC4Dom.event(id, 5, 0); });
      element.addEventListener('lostpointercapture', function (e) {
        if (e.buttons & 1) RC4Dom.event(id, 5, 0);
      });
      element.addEventListener('click', function () {
        if (element.rc4For !== undefined && element.rc4For >= 0) RC4Dom.get(element.rc4For).focus();
      });
      // A press by assistive technology or the keyboard is a click.
      element.addEventListener('click', function (e) {
        if (e.detail === 0) RC4Dom.event(id, 0, 0);
      });
      element.addEventListener('keydown', function (e) {
        if (e.key === 'Enter' && element.getAttribute('role') === 'link') RC4Dom.event(id, 0, 0);
      });
    } else if (kind === 1) {  // edit
      element = document.createElement('input');
      element.type = 'text';
      element.className = 'rc4-edit';
      element.spellcheck = false;
      element.autocomplete = 'off';
      // Whatever enters, by keys, paste, drop or an input method, is what the layer accepts,
      // inserted as one step of undo.
      element.addEventListener('beforeinput', function (e) {
        if (RC4Dom.inserting) return;
        var data = null;
        if (e.inputType === 'insertText' || e.inputType === 'insertReplacementText') {
          data = e.data !== null ? e.data : e.dataTransfer && e.dataTransfer.getData('text/plain');
        } else if (e.inputType === 'insertFromPaste' || e.inputType === 'insertFromDrop' ||
                   e.inputType === 'insertFromYank') {
          data = e.dataTransfer ? e.dataTransfer.getData('text/plain') : e.data;
        }
        if (data === null || data === undefined) return;
        e.preventDefault();
        var accepted = RC4Dom.accept(id, RC4Dom.keptText(element), RC4Dom.fromPictures(data));
        if (accepted === '') return;
        RC4Dom.inserting = true;
        document.execCommand('insertText', false, RC4Dom.toPictures(accepted));
        RC4Dom.inserting = false;
      });
      // What an input method committed, and any path not caught above.
      element.addEventListener('input', function (e) {
        if (!e.isComposing && !RC4Dom.inserting) {
          var value = RC4Dom.fromPictures(element.value);
          var accepted = RC4Dom.accept(id, '', value);
          if (accepted !== value) element.value = RC4Dom.toPictures(accepted);
        }
        RC4Dom.event(id, 6, 0);
      });
      // The clipboard gets the characters themselves, not their pictures.
      var copy = function (e) {
        var text = element.value.slice(element.selectionStart, element.selectionEnd);
        e.clipboardData.setData('text/plain', RC4Dom.fromPictures(text));
        e.preventDefault();
        if (e.type === 'cut') {
          RC4Dom.inserting = true;
          document.execCommand('delete');
          RC4Dom.inserting = false;
        }
      };
      element.addEventListener('copy', copy);
      element.addEventListener('cut', copy);
    } else if (kind === 2) {  // button
      element = document.createElement('button');
      element.type = 'button';
      element.className = 'rc4-button';
      element.addEventListener('click', function () { RC4Dom.event(id, 0, 0); });
      // A page's button takes Enter as a click; the layer says whether it may.
      element.rc4EnterClicks = true;
      element.addEventListener('keydown', function (e) {
        if (e.key === 'Enter' && !element.rc4EnterClicks) e.preventDefault();
      });
    } else if (kind === 4) {  // grid: a table, made to its shape by web_grid_shape
      element = document.createElement('table');
      element.className = 'rc4-grid';
    } else {  // list
      element = document.createElement('div');
      element.className = 'rc4-list';
      element.setAttribute('role', 'listbox');
      element.rc4Columns = 1;
      element.rc4ItemHeight = 13;
      var cells = document.createElement('div');
      cells.className = 'rc4-cells';
      element.append(cells);
      var select = function (item) {
        cells.querySelectorAll('[aria-selected="true"]').forEach(function (old) {
          old.setAttribute('aria-selected', 'false');
        });
        item.setAttribute('aria-selected', 'true');
        element.setAttribute('aria-activedescendant', item.id);
        item.scrollIntoView({block: 'nearest', inline: 'nearest'});
      };
      element.rc4Select = select;
      element.addEventListener('click', function (e) {
        var item = e.target.closest('.rc4-item');
        if (item) select(item);
      });
      // A list whose columns run sideways scrolls sideways with the wheel, as the system's does.
      element.addEventListener('wheel', function (e) {
        if (e.deltaX !== 0 || e.deltaY === 0 || e.ctrlKey) return;
        e.preventDefault();
        element.scrollLeft += e.deltaY;
      }, {passive: false});
    }
    element.id = 'rc4-control-' + id;
    // A reported key goes to the layer before the element's own handling; what the layer acts
    // on, the element does not get.
    element.addEventListener('keydown', function (e) {
      var key = RC4Dom.keys[e.key];
      if (key === undefined || e.ctrlKey || e.altKey || e.metaKey) return;
      if (RC4Dom.report(id, 7, key | (e.shiftKey ? 0x10000 : 0))) {
        e.preventDefault();
        e.stopImmediatePropagation();
      }
    }, true);
    // A right click, the menu key, Shift+F10, a long press on touch: the browser makes each of
    // them this event. What the layer does not act on keeps the browser's own menu.
    element.addEventListener('contextmenu', function (e) {
      var r = element.getBoundingClientRect();
      var fromKeys = e.clientX === 0 && e.clientY === 0;
      RC4Dom.menuAt = fromKeys ? {x: r.left, y: r.top, fromKeys: true}
                               : {x: e.clientX, y: e.clientY};
      if (RC4Dom.report(id, 8, 0)) e.preventDefault();
    });
    // A touch or a pen held on the control: the layer times a long press, and asks for the menu
    // where the touch came down. Browsers that make a long press a contextmenu of their own are
    // asked once all the same.
    element.addEventListener('pointerdown', function (e) {
      if (e.pointerType === 'mouse') return;
      RC4Dom.menuAt = {x: e.clientX, y: e.clientY};
      RC4Dom.event(id, 11, 0);
    });
    ['pointerup', 'pointercancel'].forEach(function (type) {
      element.addEventListener(type, function (e) {
        if (e.pointerType !== 'mouse') RC4Dom.event(id, 12, 0);
      });
    });
    element.addEventListener('mouseenter', function () { RC4Dom.event(id, 3, 0); });
    element.addEventListener('mouseleave', function () { RC4Dom.event(id, 4, 0); });
    form.append(element);
    return RC4Dom.add(element);
  },
  web_remove: function (id) {
    RC4Dom.get(id).remove();
  },
  web_bounds: function (id, left, top, width, height) {
    var s = RC4Dom.get(id).style;
    s.left = left + 'px';
    s.top = top + 'px';
    s.width = width + 'px';
    s.height = height + 'px';
    var element = RC4Dom.get(id);
    if (element.classList.contains('rc4-list')) RC4Dom.layoutList(element);
  },
  web_bounds_get: function (id, bounds) {
    var element = RC4Dom.get(id);
    var b = bounds >> 2;
    HEAP32[b] = element.offsetLeft;
    HEAP32[b + 1] = element.offsetTop;
    HEAP32[b + 2] = element.offsetWidth;
    HEAP32[b + 3] = element.offsetHeight;
  },
  web_font: function (id, name, standIn, pixels, style, color, role) {
    var element = RC4Dom.get(id);
    var s = element.style;
    s.fontFamily = RC4Dom.family(UTF8ToString(name), UTF8ToString(standIn));
    s.fontSize = pixels + 'px';
    s.fontWeight = style & 1 ? 'bold' : 'normal';
    s.fontStyle = style & 2 ? 'italic' : 'normal';
    s.textDecoration = [style & 4 ? 'underline' : '', style & 8 ? 'line-through' : '']
                           .join(' ').trim() || 'none';
    s.color = RC4Dom.css(color, role);
  },
  web_color: function (id, color, role) {
    RC4Dom.get(id).style.backgroundColor = RC4Dom.css(color, role);
  },
  web_cursor: function (id, hand) {
    RC4Dom.get(id).style.cursor = hand ? 'pointer' : 'default';
  },
  web_focus: function (id) {
    RC4Dom.get(id).focus();
  },
  web_focused: function (id) {
    return document.activeElement === RC4Dom.get(id) ? 1 : 0;
  },
  web_accessible_name: function (id, name) {
    var text = UTF8ToString(name);
    if (text) {
      RC4Dom.get(id).setAttribute('aria-label', text);
    } else {
      RC4Dom.get(id).removeAttribute('aria-label');
    }
  },
  web_caption: function (id, caption) {
    RC4Dom.get(id).textContent = UTF8ToString(caption);
  },
  web_text_extent: function (id, text, extent) {
    RC4Dom.measure(id, text, 0, extent);
  },
  web_wrapped_extent: function (id, text, width, extent) {
    RC4Dom.measure(id, text, width, extent);
  },
  web_label_wrap: function (id, wrap) {
    RC4Dom.get(id).classList.toggle('rc4-wrap', wrap !== 0);
  },
  web_label_link: function (id, link) {
    if (link) {
      RC4Dom.get(id).setAttribute('role', 'link');
      RC4Dom.get(id).tabIndex = 0;
    } else {
      RC4Dom.get(id).removeAttribute('role');
      RC4Dom.get(id).removeAttribute('tabindex');
    }
  },
  // A live region: a screen reader reads each new caption once the user is idle.
  web_label_live: function (id, live) {
    if (live) {
      RC4Dom.get(id).setAttribute('aria-live', 'polite');
    } else {
      RC4Dom.get(id).removeAttribute('aria-live');
    }
  },
  // The control is labelled by its caption in the accessibility tree too.
  web_label_for: function (id, control) {
    var label = RC4Dom.get(id);
    if (label.rc4For >= 0 && label.rc4For !== undefined) {
      RC4Dom.get(label.rc4For).removeAttribute('aria-labelledby');
    }
    label.rc4For = control;
    if (control >= 0) {
      RC4Dom.get(control).setAttribute('aria-labelledby', label.id);
    }
  },
  web_button_enter: function (id, clicks) {
    RC4Dom.get(id).rc4EnterClicks = !!clicks;
  },
  web_edit_text__deps: ['$RC4Dom'],
  web_edit_text: function (id) {
    return RC4Dom.newString(RC4Dom.fromPictures(RC4Dom.get(id).value));
  },
  web_edit_set_text: function (id, text) {
    RC4Dom.get(id).value = RC4Dom.toPictures(UTF8ToString(text));
  },
  // Each laid out again only when it changes: measuring the list costs a layout of the page.
  web_list_columns: function (id, columns) {
    RC4Dom.setListShape(RC4Dom.get(id), 'rc4Columns', columns);
  },
  // The layer's rows, whatever scroll bar the browser draws: an overlay one takes no room.
  web_list_rows: function (id, rows) {
    RC4Dom.setListShape(RC4Dom.get(id), 'rc4Rows', rows);
  },
  // The current item, which the layer moves with the keys.
  web_list_index: function (id) {
    var cells = RC4Dom.get(id).firstChild;
    return Array.prototype.indexOf.call(cells.children,
                                        cells.querySelector('[aria-selected="true"]'));
  },
  web_list_select: function (id, index) {
    var list = RC4Dom.get(id);
    list.rc4Select(list.firstChild.children[index]);
  },
  web_list_item_height: function (id, height) {
    RC4Dom.setListShape(RC4Dom.get(id), 'rc4ItemHeight', height);
  },
  // All items in one change of the page, and the list back at its first column. As many items
  // as before keep their elements and take the new texts, which the browser lays out far
  // quicker than new elements. The list is measured before its items change: its size does not
  // hang on them, and measured (or scrolled) after them it would make the browser lay them all
  // out at once, then again for the frame.
  web_list_items: function (id, items, count) {
    var list = RC4Dom.get(id);
    RC4Dom.layoutList(list);
    var scrolled = list.scrollLeft !== 0;
    var cells = list.firstChild;
    if (cells.children.length === count) {
      cells.querySelectorAll('[aria-selected="true"]').forEach(function (old) {
        old.setAttribute('aria-selected', 'false');
      });
    } else {
      var fragment = document.createDocumentFragment();
      for (var k = 0; k < count; ++k) {
        var item = document.createElement('div');
        item.className = 'rc4-item';
        item.setAttribute('role', 'option');
        item.setAttribute('aria-selected', 'false');
        item.id = list.id + '-' + k;
        fragment.append(item);
      }
      cells.replaceChildren(fragment);
    }
    for (var k = 0; k < count; ++k) {
      cells.children[k].textContent = UTF8ToString(HEAP32[(items >> 2) + k]);
    }
    list.removeAttribute('aria-activedescendant');
    if (scrolled) list.scrollLeft = 0;
  },
  web_menu_show__deps: ['$RC4Dom'],
  // From the keyboard the menu opens inset from the control's corner, by as much as the layer says.
  web_menu_show: function (id, captions, count, inset) {
    var texts = [];
    for (var k = 0; k < count; ++k) texts.push(UTF8ToString(HEAP32[(captions >> 2) + k]));
    if (RC4Dom.menuAt.fromKeys) {
      RC4Dom.menuAt = {x: RC4Dom.menuAt.x + inset, y: RC4Dom.menuAt.y + inset};
    }
    RC4Dom.showMenu(id, texts);
  },
  // Row 0 the column headings, column 0 the row headings, each a th with its scope, so that a
  // screen reader names a cell by its row and column.
  web_grid_shape: function (id, cols, rows, colWidth, rowHeight) {
    var table = RC4Dom.get(id);
    table.replaceChildren();
    table.style.setProperty('--rc4-cell-width', colWidth + 'px');
    table.style.setProperty('--rc4-cell-height', rowHeight + 'px');
    var head = document.createElement('thead');
    var line = document.createElement('tr');
    line.append(document.createElement('td'));
    for (var c = 0; c < cols; ++c) {
      var th = document.createElement('th');
      th.scope = 'col';
      line.append(th);
    }
    head.append(line);
    var body = document.createElement('tbody');
    for (var r = 0; r < rows; ++r) {
      var row = document.createElement('tr');
      var heading = document.createElement('th');
      heading.scope = 'row';
      row.append(heading);
      for (var k = 0; k < cols; ++k) row.append(document.createElement('td'));
      body.append(row);
    }
    table.append(head, body);
  },
  web_grid_cell__deps: ['$RC4Dom'],
  web_grid_cell: function (id, col, row, text, color, colorRole, fontColor, fontColorRole, bold) {
    var table = RC4Dom.get(id);
    var line = row < 0 ? table.tHead.rows[0] : table.tBodies[0].rows[row];
    var cell = line && line.cells[col + 1];
    if (!cell) return;
    cell.textContent = UTF8ToString(text);
    cell.style.background = RC4Dom.css(color, colorRole);
    cell.style.color = RC4Dom.css(fontColor, fontColorRole);
    cell.style.fontWeight = bold ? 'bold' : 'normal';
  },
  web_list_item_names: function (id, names, count) {
    var items = RC4Dom.get(id).querySelectorAll('.rc4-item');
    for (var k = 0; k < count && k < items.length; ++k) {
      items[k].setAttribute('aria-label', UTF8ToString(HEAP32[(names >> 2) + k]));
    }
  }
});
