#pragma once

class QMargins;
class QPlainTextEdit;

namespace qtx {

// The height at which a plain-text area of the given width shows all of its
// text (at least one line) without a scroll bar: wrapped lines, the
// document's margin, the viewport's insets it was given and the frame.
[[nodiscard]] int fittedTextHeight(const QPlainTextEdit &area, int width, const QMargins &insets);

} // namespace qtx
