// The benchmark's own inputs, made the same way every time from fixed seeds, so that anyone
// can rerun the figures: small plain-text and HTML mails as they arrive day to day, and
// link-dense newsletters (multipart/alternative with a quoted-printable plain and HTML part,
// about 230 links each) in one, two and four times their size, to show the growth with size.
#pragma once

namespace benchmarks {

// Writes the inputs into the folder (created when missing): small-plain-NNN.eml,
// small-html-NNN.eml, newsletter-x1-NNN.eml, newsletter-x2-NNN.eml, newsletter-x4-NNN.eml.
// The number of files written, or -1 when one cannot be written.
int GenerateInputs(const wchar_t* folder);

}  // namespace benchmarks
