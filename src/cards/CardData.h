#pragma once

class Upgrade;

// A catalogue entry with how often it was bought in this run. One per entry for the whole
// run, shared (not copied) by the card slots and the picked-items list, so a level raised
// through one is seen through all.
class CardData {
 public:
  explicit CardData(const Upgrade& upgrade) : upgrade(&upgrade) {}

  const Upgrade* upgrade;
  int currentLevel = 0;  // purchases in this run; a card above 4 is not offered again
};
