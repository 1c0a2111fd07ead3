# Tinuvo: `make run` starts the stand-in service and the app, `make test` runs
# every test. Both set the machine up first (tools/setup.sh).

BUILD        ?= build
BUILD_TYPE   ?= RelWithDebInfo
# Where the stand-in service listens; the development build points the app at it.
SERVICE_HOST ?= 127.0.0.1
SERVICE_PORT ?= 8787
SERVICE_ORIGIN = http://$(SERVICE_HOST):$(SERVICE_PORT)
# Build settings of the shell (see README). Empty values keep the defaults of
# shell/CMakeLists.txt.
CMAKE_SETTINGS ?=

export VITE_CHAT_BASE_URL    ?= $(SERVICE_ORIGIN)/api
export VITE_CONTENT_BASE_URL ?= $(SERVICE_ORIGIN)

.PHONY: all setup web build run test test-cpp test-web test-e2e bench install clean

all: build

setup:
	@bash tools/setup.sh

web: setup
	cd web && npm run build

build: web
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DTINUVO_SERVICE_ORIGIN=$(SERVICE_ORIGIN) $(CMAKE_SETTINGS)
	cmake --build $(BUILD) -j$$(nproc)

run: build
	@bash tools/run.sh $(BUILD) $(SERVICE_HOST) $(SERVICE_PORT)

test: build
	$(MAKE) --no-print-directory test-cpp test-web test-e2e

test-cpp:
	ctest --test-dir $(BUILD) --output-on-failure -j2

test-web:
	cd web && npx vitest run

test-e2e:
	@bash e2e/run.sh $(BUILD)

bench: build
	@bash bench/run.sh $(BUILD)

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) shell/assets
