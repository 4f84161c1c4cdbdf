#pragma once
// The authored "Game" scene: builds its objects with their positions, tags and wiring, as an
// editor would have saved them. Each part has its own builder so that later parts (menus,
// story figures) add theirs beside these.
class GameObject;
class Scene;

class GameScene {
public:
    // Everything built so far, inside one build scope: components wake once all objects exist.
    static void Build(Scene& scene);

    // The main camera (tag "MainCamera") with its player and enemy viewpoints, fitted so the
    // whole board shows on every supported screen.
    static GameObject* BuildCamera(Scene& scene);
    // The wooden table under the board, on the background layer, sized by the camera's fit.
    static GameObject* BuildTable(Scene& scene);
    // The message queue.
    static GameObject* BuildFlow(Scene& scene);
    // The board: registry and palette, decks, hand and battle slots, drop zones, card counts,
    // turn timers, coin, canvas and the parents of card objects. Returns its root.
    static GameObject* BuildBoard(Scene& scene);
    // The turn banner (PlayerTurnSwipe), hidden until a turn changes. Returns its holder.
    static GameObject* BuildTurnBanner(Scene& scene);
    // The tooltip texts, the interface and card panels, and the tooltip areas laid over the
    // decks and battle slots. Returns the texts' object.
    static GameObject* BuildTooltips(Scene& scene);
    // The backend's pump and the account poller (login, user data); built only when a backend
    // client is set up. Returns their object.
    static GameObject* BuildServices(Scene& scene);
    // The panel that shows a battle's outcome with its way back, hidden until a battle ends.
    // Returns its holder.
    static GameObject* BuildResultPanel(Scene& scene);
};
