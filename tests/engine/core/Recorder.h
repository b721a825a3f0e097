/*
 * Gives tests a record of which callbacks ran and in what order. Each Recorder appends
 * "id.callback" lines to a Journal that it refers to but does not own, and several can share one,
 * so count() and indexOf() can compare events across components.
 */
#pragma once
// A component that writes every lifecycle call it gets into a shared journal.
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace vx::test {

struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& who, const std::string& what) { lines.push_back(who + "." + what); }
    int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }
    // Finds the first match only. A missing line gives -1, which is less than every real index, so
    // a check that one line precedes another should also make sure that both exist.
    int indexOf(const std::string& line) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line) return static_cast<int>(i);
        return -1;
    }
};

class Recorder : public Component {
public:
    Recorder(Journal& j, std::string id) : journal(j), id(std::move(id)) {
        // With id "a", an int argument of 3 is written as "a.Ping3" and an argument of another
        // type as "a.Ping".
        answer("Ping", [this](const MessageArg& a) {
            journal.add(this->id, "Ping" + (std::holds_alternative<int>(a) ? std::to_string(std::get<int>(a)) : std::string()));
        });
    }
    void awake() override { journal.add(id, "awake"); }
    void onEnable() override { journal.add(id, "onEnable"); }
    void onDisable() override { journal.add(id, "onDisable"); }
    void start() override { journal.add(id, "start"); }
    void update() override { journal.add(id, "update"); }
    void lateUpdate() override { journal.add(id, "lateUpdate"); }
    void onGui() override { journal.add(id, "onGui"); }
    void onDestroy() override { journal.add(id, "onDestroy"); }

    Journal& journal;
    std::string id;
};

}  // namespace vx::test
