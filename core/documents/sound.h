// A robot's sound. Robot files store only how many a robot has; a sound
// carries no data, and playing one produces nothing.
#pragma once

class Sound {};
