// How SQLite takes its large blocks of memory. A save of a payload of tens of megabytes has
// SQLite build the row's record in one block as large as the payload, and a read of it copies
// the stored text into another. glibc maps every block past its threshold afresh, and on this
// kind of machine the kernel then backs it a 4 KiB page at a time at the first write, which
// costs more than the copy itself (some 100 ms for a 37 MB record). SQLite's own allocator is
// kept; blocks of 4 MiB or more are advised to take 2 MiB pages before SQLite writes them, as
// the bridge's own long texts are (shell/large_text.hpp). Nothing is held back: a block goes
// back to the system when SQLite frees it, as before.
#pragma once

namespace pelvar::services::sql {

// Installs the advice for the whole process; only the first call does anything. It must come
// before SQLite is first used (open_connection calls it), since SQLite takes its allocator at
// its initialisation. Returns whether the advice is in place.
bool advise_large_blocks();

}  // namespace pelvar::services::sql
