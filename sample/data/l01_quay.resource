<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="l01_quay" type="scene_resource">
		<geometry name="background" model="l01_quay_back" ignore="true" local="1 0 0 0 1 0 0 0 1 0 0 100"/>
		<geometry name="crate" model="l01_crate_box" tooltip="true" local="1 0 0 0 1 0 0 0 1 280 124 10"/>
		<geometry name="rope" model="l01_rope" tooltip="true" local="1 0 0 0 1 0 0 0 1 320 140 0"/>
		<geometry name="boat_hook" model="l01_boat_hook" tooltip="true" local="1 0 0 0 1 0 0 0 1 560 150 0"/>
		<!-- The rings over the sunken key. -->
		<geometry name="water" model="l01_water" tooltip="true" local="1 0 0 0 1 0 0 0 1 430 300 20"/>
		<geometry name="carving_1" model="l01_carving" tooltip="true" local="1 0 0 0 1 0 0 0 1 110 150 0"/>
		<geometry name="carving_2" model="l01_carving" tooltip="true" local="1 0 0 0 1 0 0 0 1 800 136 0"/>
		<geometry name="to_lighthouse" model="l01_sign" tooltip="true" local="1 0 0 0 1 0 0 0 1 870 220 10"/>
		<geometry name="to_arcade" model="mg_arcade_sign" tooltip="true" local="1 0 0 0 1 0 0 0 1 24 640 10"/>
		<!-- The net-mender's stall at the end of the quay. -->
		<geometry name="to_net_stall" model="ns_lantern" tooltip="true" local="1 0 0 0 1 0 0 0 1 690 230 10"/>
	</resource>
	<resource name="l01_crate" type="scene_resource">
		<geometry name="inside" model="l01_crate_back" background="true" ignore="true" local="1 0 0 0 1 0 0 0 1 192 144 -20"/>
		<geometry name="carving" model="l01_carving" tooltip="true" local="1 0 0 0 1 0 0 0 1 488 330 -30"/>
		<object name="border" ignore="true">
			<button name="close" model="button" local="1 0 0 0 1 0 0 0 1 800 580 -30"/>
		</object>
	</resource>
</resources>
