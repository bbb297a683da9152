// One colour per arena slot, far apart in hue so that six robots are told
// apart at a glance: red, blue, green, amber, violet, teal. The default robot
// pictures are drawn in them (gx-pictures) and the game's plots draw each
// robot in its slot's colour.
#pragma once

constexpr unsigned char kSlotColourRgb[6][3] = {{214, 38, 38},  {38, 92, 226},  {30, 160, 58},
                                                {236, 160, 16}, {146, 58, 196}, {16, 168, 178}};
