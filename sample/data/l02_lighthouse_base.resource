<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="l02_lighthouse_base" type="scene_resource">
		<geometry name="background" model="l02_lighthouse_back" ignore="true" local="1 0 0 0 1 0 0 0 1 0 0 100"/>
		<geometry name="door" model="l02_door" tooltip="true" local="1 0 0 0 1 0 0 0 1 464 160 0">
			<light name="door_glow" emitter="light" local="1 0 0 0 1 0 0 0 1 48 96 -1"/>
		</geometry>
		<geometry name="k1" model="l02_lock_key_1" key="1" tooltip="true" local="1 0 0 0 1 0 0 0 1 600 280 0"/>
		<geometry name="k2" model="l02_lock_key_2" key="2" tooltip="true" local="1 0 0 0 1 0 0 0 1 632 280 0"/>
		<geometry name="k3" model="l02_lock_key_3" key="3" tooltip="true" local="1 0 0 0 1 0 0 0 1 664 280 0"/>
		<!-- The door's mechanism: its bolt is held by the cat-and-mouse rings behind the glass. -->
		<geometry name="mechanism" model="l02_mechanism" tooltip="true" local="1 0 0 0 1 0 0 0 1 600 180 0"/>
		<geometry name="to_quay" model="l01_sign" tooltip="true" local="1 0 0 0 1 0 0 0 1 40 132 10"/>
	</resource>
</resources>
