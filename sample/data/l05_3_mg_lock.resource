<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="l05_3_mg_lock" type="scene_resource">
		<geometry name="background" model="mg_lock_back" local="1 0 0 0 1 0 0 0 1 140 112 20"/>
		<geometry name="circle_c_1" model="mg_lock_wheel" motion="mg_lock_ring" local="1 0 0 0 1 0 0 0 1 512 384 10">
			<add_motion name="move" first="0" last="1" length="0.5"/>
			<add_motion name="move_left" first="2" last="3" length="0.5"/>
			<object name="cslot_1" local="1 0 0 0 1 0 0 0 1 150 0 -6"/>
			<object name="cslot_2" local="1 0 0 0 1 0 0 0 1 75 129.9 -6"/>
			<object name="cslot_3" local="1 0 0 0 1 0 0 0 1 -75 129.9 -6"/>
			<object name="cslot_4" local="1 0 0 0 1 0 0 0 1 -150 0 -6"/>
			<object name="cslot_5" local="1 0 0 0 1 0 0 0 1 -75 -129.9 -6"/>
			<object name="cslot_6" local="1 0 0 0 1 0 0 0 1 75 -129.9 -6"/>
		</geometry>
		<object name="circle_c_2" local="1 0 0 0 1 0 0 0 1 512 384 10"/>
		<object name="circle_c_3" local="1 0 0 0 1 0 0 0 1 512 384 10"/>
		<object name="circle_m_1" motion="mg_lock_ring" local="1 0 0 0 1 0 0 0 1 512 384 10">
			<add_motion name="move" first="0" last="1" length="0.5"/>
			<add_motion name="move_left" first="2" last="3" length="0.5"/>
			<object name="rot1_1" local="1 0 0 0 1 0 0 0 1 75 129.9 -4"/>
			<object name="rot1_2" local="1 0 0 0 1 0 0 0 1 -75 129.9 -4"/>
			<object name="rot1_3" local="1 0 0 0 1 0 0 0 1 -150 0 -4"/>
			<object name="rot1_4" local="1 0 0 0 1 0 0 0 1 -75 -129.9 -4"/>
			<object name="rot1_5" local="1 0 0 0 1 0 0 0 1 75 -129.9 -4"/>
			<object name="rot1_6" local="1 0 0 0 1 0 0 0 1 150 -0 -4"/>
		</object>
		<object name="circle_m_2" motion="mg_lock_ring" local="1 0 0 0 1 0 0 0 1 512 384 10">
			<add_motion name="move" first="0" last="1" length="0.5"/>
			<add_motion name="move_left" first="2" last="3" length="0.5"/>
			<object name="rot2_1" local="1 0 0 0 1 0 0 0 1 75 129.9 -4"/>
			<object name="rot2_2" local="1 0 0 0 1 0 0 0 1 -75 129.9 -4"/>
			<object name="rot2_3" local="1 0 0 0 1 0 0 0 1 -150 0 -4"/>
			<object name="rot2_4" local="1 0 0 0 1 0 0 0 1 -75 -129.9 -4"/>
			<object name="rot2_5" local="1 0 0 0 1 0 0 0 1 75 -129.9 -4"/>
			<object name="rot2_6" local="1 0 0 0 1 0 0 0 1 150 -0 -4"/>
		</object>
		<object name="circle_m_3" motion="mg_lock_ring" local="1 0 0 0 1 0 0 0 1 512 384 10">
			<add_motion name="move" first="0" last="1" length="0.5"/>
			<add_motion name="move_left" first="2" last="3" length="0.5"/>
			<object name="rot3_1" local="1 0 0 0 1 0 0 0 1 0 150 -4"/>
			<object name="rot3_2" local="1 0 0 0 1 0 0 0 1 -129.9 75 -4"/>
			<object name="rot3_3" local="1 0 0 0 1 0 0 0 1 -129.9 -75 -4"/>
			<object name="rot3_4" local="1 0 0 0 1 0 0 0 1 -0 -150 -4"/>
			<object name="rot3_5" local="1 0 0 0 1 0 0 0 1 129.9 -75 -4"/>
			<object name="rot3_6" local="1 0 0 0 1 0 0 0 1 129.9 75 -4"/>
		</object>
		<geometry name="circle1_1" model="mg_lock_pad" link1="circle1_2,circle_c_1/cslot_1,true" link2=" circle1_6 , circle_c_1/cslot_1 , false" local="1 0 0 0 1 0 0 0 1 662 384 8"/>
		<geometry name="circle1_2" model="mg_lock_pad" link1="circle1_3,circle_c_1/cslot_2,true" link2=" circle1_1 , circle_c_1/cslot_2 , false" local="1 0 0 0 1 0 0 0 1 587 513.9 8"/>
		<geometry name="circle1_3" model="mg_lock_pad" link1="circle1_4,circle_c_1/cslot_3,true" link2=" circle1_2 , circle_c_1/cslot_3 , false" local="1 0 0 0 1 0 0 0 1 437 513.9 8"/>
		<geometry name="circle1_4" model="mg_lock_pad" link1="circle1_5,circle_c_1/cslot_4,true" link2=" circle1_3 , circle_c_1/cslot_4 , false" local="1 0 0 0 1 0 0 0 1 362 384 8"/>
		<geometry name="circle1_5" model="mg_lock_pad" link1="circle1_6,circle_c_1/cslot_5,true" link2=" circle1_4 , circle_c_1/cslot_5 , false" local="1 0 0 0 1 0 0 0 1 437 254.1 8"/>
		<geometry name="circle1_6" model="mg_lock_pad" link1="circle1_1,circle_c_1/cslot_6,true" link2=" circle1_5 , circle_c_1/cslot_6 , false" local="1 0 0 0 1 0 0 0 1 587 254.1 8"/>
		<geometry name="place1" model="mg_lock_place" local="1 0 0 0 1 0 0 0 1 662 384 7">
			<geometry name="glow" model="mg_lock_glow" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -0.5"/>
		</geometry>
		<geometry name="place2" model="mg_lock_place" local="1 0 0 0 1 0 0 0 1 587 513.9 7">
			<geometry name="glow" model="mg_lock_glow" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -0.5"/>
		</geometry>
		<geometry name="place3" model="mg_lock_place" local="1 0 0 0 1 0 0 0 1 437 513.9 7">
			<geometry name="glow" model="mg_lock_glow" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -0.5"/>
		</geometry>
		<geometry name="place4" model="mg_lock_place" local="1 0 0 0 1 0 0 0 1 362 384 7">
			<geometry name="glow" model="mg_lock_glow" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -0.5"/>
		</geometry>
		<geometry name="place5" model="mg_lock_place" local="1 0 0 0 1 0 0 0 1 437 254.1 7">
			<geometry name="glow" model="mg_lock_glow" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -0.5"/>
		</geometry>
		<geometry name="place6" model="mg_lock_place" local="1 0 0 0 1 0 0 0 1 587 254.1 7">
			<geometry name="glow" model="mg_lock_glow" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -0.5"/>
		</geometry>
		<geometry name="cat" model="mg_lock_cat" local="1 0 0 0 1 0 0 0 1 662 384 4">
			<geometry name="target" model="mg_lock_target" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="mouse1" model="mg_lock_mouse" local="1 0 0 0 1 0 0 0 1 210 160 6"/>
		<geometry name="mouse2" model="mg_lock_mouse" local="1 0 0 0 1 0 0 0 1 240 160 6"/>
		<geometry name="mouse3" model="mg_lock_mouse" local="1 0 0 0 1 0 0 0 1 270 160 6"/>
		<geometry name="mouse4" model="mg_lock_mouse" local="1 0 0 0 1 0 0 0 1 300 160 6"/>
		<geometry name="mouse5" model="mg_lock_mouse" local="1 0 0 0 1 0 0 0 1 330 160 6"/>
		<geometry name="mouse6" model="mg_lock_mouse" local="1 0 0 0 1 0 0 0 1 360 160 6"/>
		<geometry name="mouse7" model="mg_lock_mouse" local="1 0 0 0 1 0 0 0 1 390 160 6"/>
		<geometry name="border" model="mg_frame" local="1 0 0 0 1 0 0 0 1 112 84 0">
			<button name="close" model="mg_close" local="1 0 0 0 1 0 0 0 1 752 556 -1"/>
			<button name="skip" model="mg_skip" local="1 0 0 0 1 0 0 0 1 640 -4 -1"/>
			<geometry name="skip_bar" model="mg_skip_bar" motion="grow" local="1 0 0 0 1 0 0 0 1 640 34 -1">
				<add_motion name="fill" first="0" last="1" length="20"/>
			</geometry>
			<text name="description" color="1 0.95 0.85 1" model="gp_tab" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 40 0 -1"/>
		</geometry>
	</resource>
</resources>
