// Frames: filled in below.
