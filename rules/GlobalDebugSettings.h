#pragma once
// Developer switches. All off in a shipped game; the developer tool and tests turn them on.

struct GlobalDebugSettings {
    // decks
    static inline bool PlayerAbilityCards = false; // the campaign human plays three of every ability card
    static inline bool EnemyAbilityCards = false;  // campaign opponents play only their ability cards
    static inline bool NoCardsStoryFlow = false;   // campaign opponents get no cards, to run the story quickly
    // login
    static inline bool RandomizePlayFabUserIdForTesting = false; // each login appends 0-10 to the device id
};
