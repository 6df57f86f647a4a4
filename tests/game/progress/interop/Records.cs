// The game-data record classes as the game declares them, for the .NET binary formatter.
// Compiled into the library "Wardrounds.Progress", the name the game's save files carry.
using System;

[Serializable]
public class GameData {
  public PlayerData m_PlayerData = new PlayerData(0);
  public CharacterData m_CharacterData = new CharacterData(0);
  public WeaponData m_WeaponData = new WeaponData();
  public int CurrentEpisode;
  public int CurrentLevel;
  public EpisodeData[] m_EpisodeData;

  public GameData() {
    m_EpisodeData = new EpisodeData[1];
    m_EpisodeData[0] = new EpisodeData(10, true);
    for (int i = 0; i < 10; i++) m_EpisodeData[0].m_LevelData[i] = new LevelData("Level" + (i + 1), i == 0);
  }
}

[Serializable]
public class PlayerData {
  public int PlayerCoins;
  public PlayerData(int Coins) { PlayerCoins = Coins; }
}

[Serializable]
public class CharacterData {
  public int CurrentCharacter;
  public CharacterData(int currentcharacter) { CurrentCharacter = currentcharacter; }
}

[Serializable]
public class WeaponData {
  public int CurrentLightWeapon;
  public int CurrentHeavyWeapon;
  public int CurrentRangedWeapon;
  public WeaponCategoriesData[] m_Weapons;

  public WeaponData() {
    m_Weapons = new WeaponCategoriesData[2];
    for (int c = 0; c < 2; c++) {
      m_Weapons[c] = new WeaponCategoriesData(5);
      for (int i = 0; i < 5; i++) m_Weapons[c].Weapon[i] = new WeaponSelectionData(i == 0);
    }
  }
}

[Serializable]
public class WeaponCategoriesData {
  public WeaponSelectionData[] Weapon;
  public WeaponCategoriesData(int size) { Weapon = new WeaponSelectionData[size]; }
}

[Serializable]
public class WeaponSelectionData {
  public string Name = "Weapon";
  public bool unlock;
  public WeaponSelectionData(bool isunlock) { Name = "Weapon"; unlock = isunlock; }
}

[Serializable]
public class EpisodeData {
  public int EpisodeTotalLevel;
  public bool Unlock;
  public LevelData[] m_LevelData;
  public EpisodeData(int TotalLevel, bool isUnlock) {
    EpisodeTotalLevel = TotalLevel;
    Unlock = isUnlock;
    m_LevelData = new LevelData[TotalLevel];
  }
}

[Serializable]
public class LevelData {
  public string LevelSceneName;
  public bool Unlock;
  public LevelData(string sceneName, bool isUnlock) { LevelSceneName = sceneName; Unlock = isUnlock; }
}
