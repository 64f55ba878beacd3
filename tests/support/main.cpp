// Entry point of every test program: headless drivers unless the caller chose others.
#include <gmock/gmock.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // CTest runs many test programs at once, and the software GL driver would start a drawing
    // thread per core in each: hundreds of threads fighting over the cores. Two a program keep
    // the pictures the same and the machine responsive.
    setenv("LP_NUM_THREADS", "2", 0);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
