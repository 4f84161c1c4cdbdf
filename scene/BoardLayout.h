#pragma once
// Where the board's fixed objects stand: every number of the board's layout, in world units.
//
// The board lies in the plane z = 0, seen by a perspective camera at z = -10 looking along +z
// with a vertical field of view of 50 degrees, widened where the board would not fit (about 52 on
// 16:9, about 55 on 4:3, so the deck piles and count badges stay in view wherever the camera
// moves). The player's side is the bottom half.
//
// Cards are 1 x 1.4. The card template shows its back; turned half a turn about Y (0, 180, 0)
// it shows its face, upright, the same turn the sideways flips make, so a flipping card's face
// comes into view upright. Battle slots and the player's hand slots carry that face-up pose,
// decks and the enemy's hand slots the face-down pose (0, 0, 0), so a card sliding or flipping
// to one of them ends the right way up. Zeroing the face-up pose's Y angle, which is how a card
// is placed face down, gives the back.
// The slots' sprites sit on a child turned back toward the camera.
#include <glm/glm.hpp>

namespace BoardLayout {

// camera
inline constexpr float CameraFieldOfView = 50.0f;              // vertical, degrees
inline constexpr glm::vec3 CameraOverview{0.0f, 0.0f, -10.0f}; // whole board; the title view
inline constexpr glm::vec3 CameraPlayerView{0.0f, -0.35f, -10.0f};
inline constexpr glm::vec3 CameraEnemyView{0.0f, 0.35f, -10.0f};
// the board's outermost pieces with a margin (the deck count badges right, the turn timers
// left, the lowered hand at the bottom): where the view would cut them off, the camera widens it
inline constexpr float BoardHalfWidth = 6.95f;
inline constexpr float BoardHalfHeight = 4.6f;

// the wooden table with its felt mat, behind everything, kept large enough to fill the view
inline constexpr float TableZ = 1.0f;
inline constexpr glm::vec2 TableArtSize{16.0f, 9.0f}; // its aspect
inline constexpr const char* BackgroundLayer = "Background";

// cards
inline constexpr glm::vec2 CardSize{1.0f, 1.4f};
inline constexpr glm::vec3 FaceUp{0.0f, 180.0f, 0.0f}; // Euler degrees
inline constexpr glm::vec3 FaceDown{0.0f, 0.0f, 0.0f};

// rows (y)
inline constexpr float EnemyHandY = 3.55f;
inline constexpr float EnemyBattleY = 1.05f;
inline constexpr float PlayerBattleY = -1.05f;
inline constexpr float PlayerHandY = -3.55f;

// columns (x)
inline constexpr float BattleSlotX[3] = {-1.6f, 0.0f, 1.6f};            // slots 1, 2, 3
inline constexpr float HandSlotX[5] = {-2.6f, -1.3f, 0.0f, 1.3f, 2.6f}; // slots 1 .. 5
inline constexpr float DeckX = 5.2f;                                    // both decks, right
inline constexpr float TimerX = -5.0f;                                  // both turn timers, left

// pieces
inline constexpr glm::vec2 BattleSlotSize{1.15f, 1.55f};
inline constexpr glm::vec2 HandSlotSize{1.05f, 1.45f};
inline constexpr glm::vec2 DropZoneSize{1.25f, 1.65f};
inline constexpr float DropZoneZ = -0.02f;                       // just in front of its slot
inline constexpr glm::vec3 CountTextOffset{1.05f, 0.0f, -0.05f}; // the number, right of the deck
inline constexpr glm::vec2 CountBadgeSize{0.8f, 0.6f};
inline constexpr glm::vec3 PileStep{0.05f, -0.05f, 0.01f}; // each pile piece, behind the deck
inline constexpr glm::vec2 TimerSize{1.3f, 0.55f};
inline constexpr glm::vec3 CoinPosition{0.0f, 0.0f, -1.0f};
inline constexpr glm::vec2 CoinSize{1.2f, 1.2f};

// turn banner: swept along local X from 16 to -16 inside a half-scale holder in front of the
// board, so it enters at the right edge, crosses the middle at 1.5 s and leaves at the left
inline constexpr glm::vec3 BannerHolderPosition{0.0f, 0.0f, -2.0f};
inline constexpr float BannerHolderScale = 0.5f;
inline constexpr glm::vec2 BannerSize{14.0f, 2.4f}; // local, inside the holder
inline constexpr float BannerFontSize = 1.1f;

// tooltips: panels float in front of everything; areas lie just behind the cards they share a
// place with, so a card in a slot takes the press before the slot does
inline constexpr float TooltipZ = -2.0f;
inline constexpr glm::vec2 TooltipPanelSize{5.0f, 2.5f};          // at scale 1; the triggers show it at 0.55
inline constexpr glm::vec3 TooltipTextOffset{0.0f, 0.0f, -0.01f}; // the bubble's body, between its stripe and tail
inline constexpr glm::vec2 TooltipTextBox{4.2f, 0.0f};            // wraps; no height, so it centres on the body
inline constexpr float TooltipFontSize = 0.32f;
inline constexpr glm::vec3 TooltipClosePosition{2.17f, -0.6f, -0.01f}; // the paw print in the bubble's corner
inline constexpr glm::vec2 TooltipCloseSize{0.8f, 0.8f};
inline constexpr float TooltipAreaZ = 0.05f;
inline constexpr float SlotTooltipOffsetY = 1.45f;               // above a battle slot
inline constexpr glm::vec2 PlayerDeckTooltipOffset{-0.6f, 1.5f}; // above the deck, kept on screen
inline constexpr glm::vec2 EnemyDeckTooltipOffset{-2.1f, -0.6f}; // beside the deck, below the top edge

// the battle's result: a panel in front of the whole board, centred in the overview the camera
// returns to when a battle ends
inline constexpr glm::vec3 ResultPanelPosition{0.0f, 0.0f, -2.5f};
inline constexpr glm::vec2 ResultPanelSize{6.0f, 3.7f};
inline constexpr glm::vec2 ResultRibbonSize{6.8f, 1.17f}; // the turn banner's art
inline constexpr float ResultRibbonY = 1.6f;
inline constexpr float ResultTitleFontSize = 0.6f;
inline constexpr float ResultDetailY = 0.35f;
inline constexpr float ResultDetailFontSize = 0.3f;
inline constexpr glm::vec2 ResultButtonSize{2.6f, 0.8f};
inline constexpr float ResultButtonY = -0.85f;
inline constexpr float ResultButtonFontSize = 0.34f;
inline constexpr float ResultKeysY = -1.5f;
inline constexpr float ResultKeysFontSize = 0.2f;

// drawing order of the board's own pieces (cards draw from 0 upward; hand slot i from 10 i)
inline constexpr int SlotSortOrder = -20;
inline constexpr int DropZoneSortOrder = -15;
inline constexpr int PileSortOrder = -9; // bottom piece; the middle and top draw above it
inline constexpr int DeckSortOrder = -5;
inline constexpr int LabelSortOrder = 100;
inline constexpr int CoinSortOrder = 150;
inline constexpr int BannerSortOrder = 200;          // the text draws one above
inline constexpr int TooltipSortOrder = 300;         // the text and the close button draw above
inline constexpr int ResultSortOrder = 400;          // its parts draw up to three above
inline constexpr int HandSlotBaseSortOrderStep = 10; // a card spans 10 orders from its base

} // namespace BoardLayout
