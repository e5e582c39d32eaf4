// The pieces of a field's text that assistive technology asks for: the character, word,
// sentence or line at, before or after an offset. Qt 6.4's own helper for this loops for ever
// where no word or sentence item bounds the offset (a text that starts with "»" or is all
// punctuation), so the fields answer from here.
#include <QTextBoundaryFinder>

#include "common.h"

namespace platform::backend::qt {

namespace {

// Where each piece starts, in order, and the text's end last: consecutive pieces that cover the
// whole text. A word runs from its first letter to the next word's (the blanks and punctuation
// after it belong to it, as a screen reader reads words); whatever stands before the first word
// is a piece of its own.
QList<int> Starts(const QString& text, QAccessible::TextBoundaryType kind) {
    QList<int> starts{0};
    const int length = static_cast<int>(text.size());
    if (kind == QAccessible::CharBoundary || kind == QAccessible::WordBoundary ||
        kind == QAccessible::SentenceBoundary) {
        const auto type = kind == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
                          : kind == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                              : QTextBoundaryFinder::Sentence;
        QTextBoundaryFinder finder(type, text);
        for (qsizetype at = finder.toNextBoundary(); at > 0 && at < length;
             at = finder.toNextBoundary()) {
            if (kind != QAccessible::WordBoundary ||
                (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)) {
                starts.append(static_cast<int>(at));
            }
        }
    }
    // A field holds one line, one paragraph: the whole text is one piece of those.
    if (length > 0) {
        starts.append(length);
    }
    return starts;
}

}  // namespace

TextSegment SegmentOfText(const QString& text, int offset, QAccessible::TextBoundaryType kind,
                          SegmentSide side) {
    const int length = static_cast<int>(text.size());
    if (offset == -1) {
        offset = length;  // the toolkit's word for the end
    }
    if (offset < 0 || offset > length) {
        return {};
    }
    const QList<int> starts = Starts(text, kind);
    // The piece that holds the offset; at the end, the last one, except for a character.
    qsizetype piece = std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin() - 1;
    if (offset == length && piece > 0 && kind != QAccessible::CharBoundary) {
        --piece;
    }
    if (side == SegmentSide::Before) {
        --piece;
    } else if (side == SegmentSide::After) {
        ++piece;
    }
    if (piece < 0) {
        return {0, 0};
    }
    if (piece + 1 >= starts.size()) {
        return {length, length};
    }
    return {starts[piece], starts[piece + 1]};
}

}  // namespace platform::backend::qt
