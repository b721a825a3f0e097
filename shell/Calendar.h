#pragma once
// The current local year, as the age gate counts ages. Read from the system clock once per
// app run; tests set it to play a fixed year.
namespace vx {

class World;

struct Calendar {
    int year = 0;  // 0: not read yet
};

int currentYear(World& world);
void setCurrentYear(World& world, int year);

}  // namespace vx
