// A skin library for tests: bitmaps served at :/langres/, no strings of its own.
