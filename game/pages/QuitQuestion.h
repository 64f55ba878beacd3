// "Do you really want to leave the game?": asked by Back on the main page, and by the window's
// close button or the desktop's quit on whatever page shows. A second request while the
// question shows ends the game at once, so a window manager's force close still works. A yes
// never loses a drawing: the game ends only once it is kept.
// Main thread only.
#pragma once

namespace kovas {
class KOVAS_Layer;
class KOVAS_MessageBox;
}  // namespace kovas

namespace game {

class QuitQuestion {
  public:
    static constexpr int kTag = 8417;

    // Requests to quit from the window or the desktop ask the question on the page on screen.
    static void listenForQuitRequests();
    // Shows the question on `page`, yes ending the game and no or Back closing it. Null when it
    // shows already (answered or not) or cannot be made.
    static kovas::KOVAS_MessageBox* ask(kovas::KOVAS_Layer& page);
    // Ends the game, with a line in the log.
    static void quit();
    // Yes: the game ends once the page on screen has kept what the child made there; when it
    // could not, the page says so and the game goes on.
    static void quitOnceKept();

  private:
    static void onQuitRequested();
};

}  // namespace game
