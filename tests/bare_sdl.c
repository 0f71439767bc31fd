/* The floor the measure scripts compare the game with: an 800x600 SDL2 window that does nothing else.
 * Modes: wait (blocks in SDL_WaitEvent), poll (polls events at 100 Hz), tick (waits for events 30 ms at a
 * time, as the game's frame tick wakes, and does nothing else), audio (waits, with a silent audio callback
 * running), present (presents one frame, prints its time like GLIMMERHOLD_FRAME_LOG, then waits), and, built
 * with BARE_SYNTH, synth SONG SOUNDFONT [FRAMES] (waits, while the audio callback plays the song over and over
 * on the synthesizer with the game's settings: the floor of the music; each period straight into the device's
 * buffer, or FRAMES at a time, the rest kept for the next periods, as the game renders). */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static void SDLCALL Silence(void* user, Uint8* stream, int len) {
    (void)user;
    memset(stream, 0, (size_t)len);
}

#ifdef BARE_SYNTH
#include <fluidsynth.h>

static int ahead_frames, ahead_at, ahead_end;
static float* ahead;

static void SDLCALL Synth(void* user, Uint8* stream, int len) {
    float* out = (float*)stream;
    int frames = len / (int)(2 * sizeof(float));
    if (frames >= ahead_frames) {
        fluid_synth_write_float(user, frames, out, 0, 2, out, 1, 2);
        return;
    }
    while (frames > 0) {
        if (ahead_at == ahead_end) {
            fluid_synth_write_float(user, ahead_frames, ahead, 0, 2, ahead, 1, 2);
            ahead_at = 0, ahead_end = ahead_frames;
        }
        const int n = ahead_end - ahead_at < frames ? ahead_end - ahead_at : frames;
        memcpy(out, ahead + 2 * ahead_at, (size_t)n * 2 * sizeof(float));
        out += 2 * n, ahead_at += n, frames -= n;
    }
}

static fluid_synth_t* StartSynth(const char* song, const char* font) {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", 44100);
    fluid_settings_setnum(settings, "synth.gain", 1.3);
    fluid_settings_setint(settings, "synth.threadsafe-api", 1);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth || fluid_synth_sfload(synth, font, 1) == FLUID_FAILED) return NULL;
    fluid_player_t* player = new_fluid_player(synth);
    if (!player || fluid_player_add(player, song) != FLUID_OK) return NULL;
    fluid_player_set_loop(player, -1);
    fluid_player_play(player);
    return synth;
}
#endif

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "wait";
    /* The window's own surface, as the game uses: no GPU context. */
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* win = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600,
                                       SDL_WINDOW_BORDERLESS);
    if (!win) return 1;
    if (strcmp(mode, "audio") == 0 || strcmp(mode, "synth") == 0) {
        SDL_AudioSpec want = {0}, have;
        SDL_InitSubSystem(SDL_INIT_AUDIO);
        want.freq = 44100;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = Silence;
#ifdef BARE_SYNTH
        if (strcmp(mode, "synth") == 0) {
            if (argc < 4 || !(want.userdata = StartSynth(argv[2], argv[3]))) return 1;
            ahead_frames = argc > 4 ? atoi(argv[4]) : 0;
            if (ahead_frames > 0 && !(ahead = malloc((size_t)ahead_frames * 2 * sizeof(float)))) return 1;
            want.callback = Synth;
        }
#else
        if (strcmp(mode, "synth") == 0) return 1;
#endif
        SDL_AudioDeviceID dev = SDL_OpenAudioDevice(NULL, 0, &want, &have, 0);
        if (dev) SDL_PauseAudioDevice(dev, 0);
    }
    if (strcmp(mode, "present") == 0) {
        SDL_Surface* s = SDL_GetWindowSurface(win);
        if (s) SDL_FillRect(s, NULL, SDL_MapRGB(s->format, 0, 0, 0));
        SDL_UpdateWindowSurface(win);
        struct timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        fprintf(stderr, "frame 800x600 at %lld ms\n", (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
    }
    SDL_Event ev;
    for (;;) {
        if (strcmp(mode, "poll") == 0) {
            while (SDL_PollEvent(&ev))
                if (ev.type == SDL_QUIT) goto done;
            SDL_Delay(10);
        } else if (strcmp(mode, "tick") == 0) {
            if (SDL_WaitEventTimeout(&ev, 30) && ev.type == SDL_QUIT) break;
        } else if (SDL_WaitEvent(&ev) && ev.type == SDL_QUIT) {
            break;
        }
    }
done:
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}
