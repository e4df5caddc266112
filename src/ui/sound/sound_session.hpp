#pragma once
// Opening and closing the sound output, and the voice of each seat.
#include <string>

namespace tarvex {

struct Client;

void StartSoundOutput(Client& client);  // flags on, sound table, start-up sound
void StopSoundOutput(Client& client);
void AssignVoices(Client& client);  // a voice per seat once the table is full

}  // namespace tarvex
