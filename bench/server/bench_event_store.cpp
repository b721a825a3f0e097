// Event-store throughput: appends N events of a realistic order request and flushes.
//
// usage: bench_event_store --db FILE --rows N            time the store, print rows/s
//        bench_event_store --sql FILE --rows N           write the same rows as one SQL
//                                                        transaction for the sqlite3 CLI
#include "server/SqliteEventStore.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

namespace {

// Both modes take their fields from here, so the store and the SQL script get the same data. Only
// user_id depends on the row and repeats after 1000 rows: row 1234 gives user-234.
vx::server::FormFields fieldsOf(int row) {
    return {{"own_apps", ""},           {"app_ver", "1.0"},
            {"app_name", "vantorix"},   {"app_id", "com.vorlane.vantorix"},
            {"app_la", "English"},      {"build_fingerprint", "device:Desktop.model:PC.type:Desktop"},
            {"build_model", "Desktop"}, {"build_brand", "Desktop"},
            {"app_code", "7"},          {"user_id", "user-" + std::to_string(row % 1000)},
            {"sysos", "Linux6.1"},      {"cpus", "8"},
            {"smemory", "16000"},       {"gmemory", "2048"},
            {"vavl", "145.4"},          {"getPrioList", "y"}};
}

// Makes an SQL string literal, in which a single quote is written twice: it's becomes 'it''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

int writeSql(const std::string& file, int rows) {
    std::ofstream out(file);
    // One transaction around all the inserts; otherwise SQLite would commit each statement on its
    // own, and the commits would dominate the time.
    out << "BEGIN;\n";
    for (int row = 0; row < rows; ++row) {
        nlohmann::json fields = nlohmann::json::array();
        // Each field becomes a two-element array such as ["cpus","8"], so the column holds an
        // array of pairs rather than an object.
        for (const auto& [name, value] : fieldsOf(row)) fields.push_back({name, value});
        out << "INSERT INTO events(time_ms, endpoint, query, app_id, fields) VALUES(" << 1700000000000 + row
            << ", '/android/ad/videoad/videoad_quorvel_android.pl', '', 'com.vorlane.vantorix', "
            << quoted(fields.dump()) << ");\n";
    }
    out << "COMMIT;\n";
    return out ? 0 : 1;
}

int timeStore(const std::string& file, int rows) {
    vx::server::SqliteEventStore store(file);
    // Started after the store is constructed, so opening the database isn't timed.
    const auto start = std::chrono::steady_clock::now();
    for (int row = 0; row < rows; ++row) {
        const vx::server::Event event{.id = 0,
                                      .timeMs = 1700000000000 + row,
                                      .endpoint = "/android/ad/videoad/videoad_quorvel_android.pl",
                                      .query = "",
                                      .fields = fieldsOf(row)};
        // A full queue refuses: wait for the writer as a client told to retry would.
        while (!store.append(event)) std::this_thread::yield();
    }
    // Appended events wait in a queue for the writer, so the flush belongs to the measured time;
    // without it the rate would be that of queueing. Its result decides the exit status.
    const bool ok = store.flush();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // With zero rows there is no rate to print, but the flush result is still returned.
    if (rows > 0) std::printf("event store: %d rows in %.3f s = %.0f rows/s\n", rows, seconds, rows / seconds);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string db;
    std::string sql;
    int rows = 100000;
    // Arguments are read as pairs of flag and value, so a last argument without a partner is not
    // looked at.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--db")
            db = argv[i + 1];
        else if (flag == "--sql")
            sql = argv[i + 1];
        else if (flag == "--rows")
            rows = std::stoi(argv[i + 1]);
        else {
            std::cerr << "bench_event_store: unknown flag " << flag << "\n";
            return 2;
        }
    }
    // When both files are given, --sql wins and the store is not opened.
    if (!sql.empty()) return writeSql(sql, rows);
    if (db.empty()) {
        std::cerr << "usage: bench_event_store (--db FILE | --sql FILE) [--rows N]\n";
        return 2;
    }
    return timeStore(db, rows);
}
