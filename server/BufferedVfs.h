#pragma once
// A VFS over SQLite's default one that gathers small writes into few large ones, for the two
// files an event store writes most:
// - A write-ahead log gathers a transaction's frames and writes them with one call once its
//   commit frame is complete. SQLite writes each frame as two writes (its header, then its
//   page), so a transaction of a few pages would cost a dozen system calls. The frames reach the
//   file before the commit returns and before the log's index makes them visible to any other
//   connection (that comes after the commit frame), and a failed write fails the commit. A
//   connection opened with the VFS must keep its cache from spilling (`PRAGMA cache_spill=OFF`),
//   so that a transaction's frames are written once, in order, at its commit.
// - A database file gathers the pages a checkpoint copies into it, one page per write in page
//   order, and writes each run of adjacent pages with one call, all before the checkpoint counts
//   them as copied. One write of many pages costs the file system a fraction of what as many
//   single pages do. It does so only while the file system has room for the whole log, so that a
//   gathered write cannot fail for space once SQLite has been told it succeeded.
namespace vx::server {

// The VFS's name for sqlite3_open_v2, registered at the first call.
const char* bufferedVfs();

}  // namespace vx::server
