#pragma once
// A VFS over SQLite's default one whose write-ahead logs gather a transaction's frames in memory
// and write them with one call once its commit frame is complete. SQLite writes each frame of the
// log as two writes (its header, then its page), so a transaction of a few pages costs a dozen
// system calls; gathered, it costs one. The frames reach the file before the commit returns and
// before the log's index makes them visible to any other connection (that comes after the commit
// frame), and a failed write fails the commit. Only the log files are gathered; the database file
// is the default VFS's own. A connection opened with it must keep its cache from spilling
// (`PRAGMA cache_spill=OFF`), so that a transaction's frames are written once, in order, at its
// commit.
namespace vx::server {

// The VFS's name for sqlite3_open_v2, registered at the first call.
const char* bufferedLogVfs();

}  // namespace vx::server
