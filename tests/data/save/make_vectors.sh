#!/bin/sh
# Rebuilds the save files of this folder with the openssl command line alone, so the store's
# reader is checked against a file it did not write. Salt and iteration count are the store's.
set -eu
cd "$(dirname "$0")"
PW='test-pass-17chars'
SALT=cc36d0816f972058bf15539d38
KI=$(openssl kdf -keylen 48 -kdfopt digest:SHA1 -kdfopt pass:"$PW" -kdfopt hexsalt:$SALT \
     -kdfopt iter:1000 PBKDF2 | tr -d ':')
KEY=$(echo "$KI" | cut -c1-64)
IV=$(echo "$KI" | cut -c65-96)

# A complete save with every value off its default.
printf '%s' '{"UpgradeIndex":4,"PlayerLevel":7,"SelectedCarID":2,"SelectedWeaponID":1,"OwnedCarsIDs":[0,2],"OwnedWeaponsIDs":[0,1,3],"GoldCoins":12345,"GasTanks":9,"TutorialCompleted":true,"Quality_ID":2,"FPS_ID":3,"isMusicOn":false,"isSoundOn":true,"isVibrationOn":false}' |
  openssl enc -aes-256-cbc -K "$KEY" -iv "$IV" -base64 -A > openssl_GameData.json

# 32 bytes encrypted without padding: the last plaintext byte is '}' (0x7d), never a valid
# PKCS#7 pad, so decrypting with padding must fail.
printf '%s' '{"GoldCoins":1,"GasTanks":2222 }' |
  openssl enc -aes-256-cbc -K "$KEY" -iv "$IV" -nopad -base64 -A > bad_padding_GameData.json

# Decrypts fine but is not JSON, and JSON that is not an object.
printf '%s' 'GoldCoins=5' |
  openssl enc -aes-256-cbc -K "$KEY" -iv "$IV" -base64 -A > not_json_GameData.json
printf '%s' '[1,2,3]' |
  openssl enc -aes-256-cbc -K "$KEY" -iv "$IV" -base64 -A > array_GameData.json
