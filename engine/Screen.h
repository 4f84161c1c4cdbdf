#pragma once
// The size of the drawing surface in pixels; the window backend keeps it current.
class Screen {
public:
    static int width;
    static int height;
    static void SetSize(int w, int h)
    {
        width = w > 0 ? w : 1;
        height = h > 0 ? h : 1;
    }
};
