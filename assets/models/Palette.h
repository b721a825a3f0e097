/*
 * Names the colours that the model builders pass to their meshes and particle systems, with red,
 * green and blue written on a scale up to 255.
 */
#pragma once
// The colours of our generated art: warm stone and wood under a bright sky, saturated pickups
// that read at phone size against the track.
#include "assets/models/MeshBuilder.h"

namespace vx::models::palette {

// Inline gives one shared object per colour, however many source files include this header.
inline const Color kStoneTop = rgb(190, 170, 140);
inline const Color kStoneSide = rgb(156, 136, 110);
inline const Color kStoneDark = rgb(112, 98, 84);
inline const Color kMoss = rgb(104, 146, 72);
inline const Color kPlank = rgb(176, 124, 72);
inline const Color kPlankTop = rgb(198, 146, 88);
inline const Color kWoodDark = rgb(108, 72, 44);
inline const Color kRope = rgb(214, 194, 142);
inline const Color kLeaves = rgb(74, 156, 74);
inline const Color kLeavesDark = rgb(52, 120, 60);
inline const Color kBark = rgb(120, 84, 52);
inline const Color kRock = rgb(140, 136, 130);
// Face and rim colours come in pairs with the rim darker, so a coin's edge stands out; coinLook
// picks both together.
inline const Color kGold = rgb(255, 204, 40);
inline const Color kGoldRim = rgb(222, 150, 20);
inline const Color kSilver = rgb(214, 220, 232);
inline const Color kSilverRim = rgb(150, 160, 176);
inline const Color kRuby = rgb(236, 64, 86);
inline const Color kRubyRim = rgb(170, 30, 50);
inline const Color kEmerald = rgb(60, 206, 128);
inline const Color kEmeraldRim = rgb(24, 140, 80);
inline const Color kMetal = rgb(64, 66, 74);
inline const Color kAlarm = rgb(236, 40, 40);
inline const Color kSignYellow = rgb(252, 212, 40);
inline const Color kInk = rgb(30, 30, 34);
// Each of these three tints a bonus's glowing core and sparkles and, shaded by 0.7, the plate
// under its emblem.
inline const Color kSpeed = rgb(80, 232, 96);
inline const Color kSlow = rgb(80, 156, 255);
inline const Color kShield = rgb(255, 178, 40);
inline const Color kWhite = rgb(250, 250, 250);

}  // namespace vx::models::palette
