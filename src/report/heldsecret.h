// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <cstddef>

namespace korvanelight {

// A password held in memory for a while (the session's sudo password), kept as the agents that
// keep keys keep them:
// - its bytes live in pages of their own, locked in memory so that they never go to swap
//   (mlock), left out of core dumps (MADV_DONTDUMP) and given to no child as a copy
//   (MADV_WIPEONFORK: QProcess forks the window for every run);
// - from the first password held on, the process may not be dumped or traced by other processes
//   of the user (PR_SET_DUMPABLE 0). It stays so until the program ends, also once the password
//   is wiped: copies that Qt made on the way (the prompt's text, QProcess's write buffer) are
//   freed without being wiped, and no code of ours can reach them;
// - wipe() overwrites the bytes as soon as they are no longer needed, and so does the end of the
//   holder.
// A page that cannot be locked (a limit on locked memory) still holds the password, with the
// rest of the above.
class HeldSecret {
public:
    HeldSecret() = default;
    ~HeldSecret();
    HeldSecret(const HeldSecret&) = delete;
    HeldSecret& operator=(const HeldSecret&) = delete;

    // Takes the bytes into the locked pages and wipes them where they were. A password longer
    // than the pages held so far moves to new ones: views from bytes() taken before then are no
    // longer valid.
    void hold(QByteArray& source);
    // Overwrites the bytes held with zeros; the holder is empty afterwards.
    void wipe();
    bool isEmpty() const { return size_ == 0; }
    // The bytes held, without a copy: a view of the locked pages, valid until the next hold()
    // or the holder's end. A copy of it shares the pages, and sees them wiped.
    const QByteArray& bytes() const { return view_; }
    // Whether the pages are locked in memory (false: none held, or the limit forbade it).
    bool locked() const { return locked_; }
    // Where the bytes are, for tests that look at the mapping's flags.
    const void* pageAddress() const { return pages_; }

private:
    void release();

    char* pages_ = nullptr;
    std::size_t capacity_ = 0;
    qsizetype size_ = 0;
    bool locked_ = false;
    QByteArray view_;
};

} // namespace korvanelight
