// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "heldsecret.h"

#include "reporttool.h"

#include <cstring>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace korvanelight {

namespace {

std::size_t pagesFor(qsizetype bytes) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return (static_cast<std::size_t>(bytes) + page - 1) / page * page;
}

} // namespace

HeldSecret::~HeldSecret() {
    release();
}

void HeldSecret::hold(QByteArray& source) {
    wipe();
    if (source.isEmpty())
        return;
    // Before the bytes are anywhere of ours: from now on no other process of the user may read
    // this one's memory through ptrace or /proc/PID/mem, nor find it in a core dump.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    if (static_cast<std::size_t>(source.size()) > capacity_) {
        release();
        const std::size_t capacity = pagesFor(source.size());
        void* pages =
            ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED) {
            wipeBytes(source);
            throw std::bad_alloc();
        }
        pages_ = static_cast<char*>(pages);
        capacity_ = capacity;
        ::madvise(pages_, capacity_, MADV_DONTDUMP);
        ::madvise(pages_, capacity_, MADV_WIPEONFORK);
        locked_ = ::mlock(pages_, capacity_) == 0;
    }
    std::memcpy(pages_, source.constData(), static_cast<std::size_t>(source.size()));
    size_ = source.size();
    view_ = QByteArray::fromRawData(pages_, size_);
    wipeBytes(source);
    source.clear();
}

void HeldSecret::wipe() {
    if (pages_ != nullptr)
        explicit_bzero(pages_, capacity_);
    size_ = 0;
    view_ = QByteArray();
}

void HeldSecret::release() {
    wipe();
    if (pages_ == nullptr)
        return;
    if (locked_)
        ::munlock(pages_, capacity_);
    ::munmap(pages_, capacity_);
    pages_ = nullptr;
    capacity_ = 0;
    locked_ = false;
}

} // namespace korvanelight
