#pragma once

// The pet's transient emotional state; never persisted.
enum class PetMood { idle, listening, thinking, talking, purring, happy, worried, scared, furious, sleeping };
