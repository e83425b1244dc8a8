// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace korvanelight {

// The text an XML value stands for: the five predefined entities (&amp; &lt; &gt; &quot;
// &apos;) and numeric character references (&#233; &#xE9;) become their characters. Korvane
// escapes what it writes, and the window shows the text, not its escape. An ampersand that
// starts none of these, or a reference to no character (0, a surrogate, beyond U+10FFFF), is
// kept as it stands, so a value that was never escaped reads as before.
QString decodeXmlText(const QString& value);

} // namespace korvanelight
